#pragma once
// Helpers of the sandbox's own tests: a temporary host folder and what it holds, a new machine in
// it, and UTF-16 registry files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/Utf16.h"
#include "support/HostFiles.h"

namespace vlq::sandbox::test {

using vlq::test::readHostFile;
using vlq::test::TemporaryFolder;

inline void writeHostFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The text of a UTF-16LE file with its byte-order mark, as UTF-8; "no BOM" when the mark is
// missing.
inline std::string utf16FileText(const std::string& bytes) {
  if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return "no BOM";
  return utf16ToUtf8(littleEndianToUtf16(std::string_view(bytes).substr(2)));
}

// A UTF-16LE file with its byte-order mark that holds text.
inline std::string utf16File(const std::u16string& text) {
  return "\xFF\xFE" + utf16ToLittleEndian(text);
}

// UTF-16LE bytes of a text, as the registry keeps the string types.
inline std::vector<uint8_t> utf16(std::u16string_view text) {
  const std::string bytes = utf16ToLittleEndian(text);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A REG_SZ's data: the text and its NUL.
inline std::vector<uint8_t> sz(std::u16string_view text) {
  return utf16(std::u16string(text) + u'\0');
}

// Every file below a host folder with its bytes, and every folder (as an empty name's bytes).
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  std::error_code ignored;
  if (!std::filesystem::exists(folder, ignored)) return contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    contents[entry.path().lexically_relative(folder).string() + (entry.is_directory() ? "/" : "")] =
        entry.is_regular_file() ? readHostFile(entry.path()) : "";
  return contents;
}

// A new machine in a temporary folder, running C:\Pacchetto\setup.exe.
class MachineTest : public ::testing::Test {
 protected:
  std::filesystem::path machineFolder() const { return temporary_.path() / "machine"; }
  std::filesystem::path driveC() const { return machineFolder() / "drives" / "C"; }
  // Opens the machine's folder again, as the next program run does.
  void reopen() {
    machine_.reset();
    machine_ = SandboxMachine::open(machineFolder(), "C:\\Pacchetto\\setup.exe");
  }
  Registry& registry() { return machine_->platform().registry; }
  FileSystem& fs() { return machine_->platform().fileSystem; }

  TemporaryFolder temporary_;
  std::unique_ptr<SandboxMachine> machine_ =
      SandboxMachine::open(machineFolder(), "C:\\Pacchetto\\setup.exe");
};

}  // namespace vlq::sandbox::test
