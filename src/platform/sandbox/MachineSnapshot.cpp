/*
 * Records a machine's files and registry as a sorted map from a name to a line of state, and
 * compares two such maps. Taking a snapshot walks the ready drives, reading each file for its
 * checksum, and then the registry tree. The text form and its parser carry the same map through a
 * file or a pipe. Because both maps are sorted by name, one pass over the pair finds what was
 * added, removed or changed.
 */
#include "platform/sandbox/MachineSnapshot.h"

#include <cstdio>
#include <sstream>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxRegistry.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

// FNV-1a, 64 bits: enough to tell a changed file from an unchanged one.
std::string checksum(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (const char c : bytes) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // alter the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Sixteen hexadecimal digits, leading zeros included, and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The letters come in a fixed order, so equal attributes give equal text: read-only with archive
// is always RA.
std::string attributeText(uint32_t attributes) {
  std::string text;
  if (attributes & fileattr::ReadOnly) text += 'R';
  if (attributes & fileattr::Hidden) text += 'H';
  if (attributes & fileattr::System) text += 'S';
  if (attributes & fileattr::Archive) text += 'A';
  return text.empty() ? "-" : text;
}

// Every folder and file of the drives, walked without recursion.
void addFiles(SandboxMachine& machine, std::map<std::string, std::string>& entries) {
  FileSystem& files = machine.platform().fileSystem;
  // Folders still to be searched, each ending in a backslash so that a pattern or a name can be
  // appended directly. The order of the walk does not matter, as the map sorts the entries.
  std::vector<std::string> folders;
  for (const char letter : files.drives())
    if (files.driveReady(letter)) folders.push_back(std::string(1, letter) + ":\\");
  while (!folders.empty()) {
    const std::string folder = folders.back();
    folders.pop_back();
    for (const FolderEntry& entry : files.findFiles(folder + "*")) {
      // These two name the folder itself and its parent; following them would keep the walk from
      // ending.
      if (entry.name == "." || entry.name == "..") continue;
      const std::string path = folder + entry.name;
      const std::string attributes = attributeText(entry.attributes);
      if (entry.attributes & fileattr::Directory) {
        entries["folder " + ansiToUtf8(path) + "\\"] = attributes;
        folders.push_back(path + "\\");
      } else {
        const std::string bytes = files.readFile(path);
        entries["file " + ansiToUtf8(path)] =
            std::to_string(bytes.size()) + " bytes " + attributes + " " + checksum(bytes);
      }
    }
  }
}

// Every key that the registry file gives a section and every value, as the file writes them.
void addRegistry(SandboxMachine& machine, std::map<std::string, std::string>& entries) {
  RegFile::forEachSection(
      machine.registry().tree(), [&entries](std::u16string_view path, const RegistryKey& key) {
        const std::string name = utf16ToUtf8(path);
        // The key has an entry of its own, with no state, so that a key without values still
        // appears in a comparison.
        entries["key " + name] = "";
        for (const RegistryValue& value : key.values())
          entries["value " + name + "\\" + utf16ToUtf8(RegFile::nameText(value))] =
              utf16ToUtf8(RegFile::dataText(value));
      });
}

}  // namespace

MachineSnapshot MachineSnapshot::take(SandboxMachine& machine) {
  MachineSnapshot snapshot;
  addFiles(machine, snapshot.entries_);
  addRegistry(machine, snapshot.entries_);
  return snapshot;
}

std::string MachineSnapshot::text() const {
  std::string out;
  for (const auto& [name, state] : entries_) out += name + "\t" + state + "\n";
  return out;
}

MachineSnapshot MachineSnapshot::parse(const std::string& text) {
  MachineSnapshot snapshot;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The first tab ends the name. A key's line ends with its tab and so gives an empty state, as
    // it had when taken.
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) throw Error("not a machine snapshot: " + line);
    snapshot.entries_[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return snapshot;
}

// Walks both sorted maps together and always handles the smaller name first. With A and C before,
// B and C after, it reports A as removed and B as added, then compares the states of C.
std::vector<std::string> compareSnapshots(const MachineSnapshot& before,
                                          const MachineSnapshot& after) {
  std::vector<std::string> changes;
  const auto& a = before.entries();
  const auto& b = after.entries();
  auto i = a.begin();
  auto j = b.begin();
  const auto line = [](char mark, const std::string& name, const std::string& state) {
    return std::string(1, mark) + " " + name + (state.empty() ? "" : "  " + state);
  };
  while (i != a.end() || j != b.end()) {
    // The tests for the end come first, so that an iterator past the last entry is never read. A
    // name left over on one side is a removal or an addition.
    if (j == b.end() || (i != a.end() && i->first < j->first)) {
      changes.push_back(line('-', i->first, i->second));
      ++i;
    } else if (i == a.end() || j->first < i->first) {
      changes.push_back(line('+', j->first, j->second));
      ++j;
    } else {
      if (i->second != j->second)
        changes.push_back("~ " + i->first + "  " + i->second + " -> " + j->second);
      ++i;
      ++j;
    }
  }
  return changes;
}

}  // namespace vlq::sandbox
