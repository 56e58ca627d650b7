#pragma once
// What a sandbox machine holds, as a list a person can read and compare: every folder and file of
// its drives (a file with its length, attributes and a checksum of its bytes) and every registry
// key and value as its registry file writes them. Two snapshots compared give what changed.

#include <map>
#include <string>
#include <vector>

namespace vlq::sandbox {

class SandboxMachine;

class MachineSnapshot {
 public:
  static MachineSnapshot take(SandboxMachine& machine);

  // One entry a line, UTF-8: the entry's name, a tab, its state.
  std::string text() const;
  static MachineSnapshot parse(const std::string& text);

  // The entries as name -> state. Names: "folder C:\A\", "file C:\A\b.txt", "key HKEY_...\K",
  // "value HKEY_...\K\name" ("@" for a default value).
  const std::map<std::string, std::string>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string> entries_;
};

// The changes from before to after, one a line, in the order of the entries' names:
// "+ name  state" added, "- name  state" removed, "~ name  before -> after" changed.
std::vector<std::string> compareSnapshots(const MachineSnapshot& before,
                                          const MachineSnapshot& after);

}  // namespace vlq::sandbox
