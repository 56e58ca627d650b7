// The registry file against Wine's own tools: a file the sandbox writes is imported by Wine's
// regedit and shows in Wine's reg query as written; regedit exports it again line for line as the
// sandbox wrote it; and a file that regedit exports of values made by reg add is read by the
// sandbox. Runs Wine through scripts/wine-exec (the project's private prefix).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Ansi.h"
#include "platform/SandboxTestSupport.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/Utf16.h"

extern char** environ;

namespace vlq::sandbox::test {
namespace {

using Bytes = std::vector<uint8_t>;

struct WineRun {
  int exitCode = -1;
  std::string output;
};

// Runs scripts/wine-exec with the arguments (no shell); its output goes to a file, since the
// daemons that Wine starts keep any pipe open for as long as they live. A run that takes longer
// than the limit is killed with the processes of its group.
WineRun wine(const std::vector<std::string>& arguments, int seconds = 180) {
  const std::string script = std::string(VLQ_SOURCE_DIR) + "/scripts/wine-exec";
  std::vector<std::string> all = {script};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const TemporaryFolder folder;
  const std::string output = (folder.path() / "output.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, script.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  WineRun run;
  if (spawned != 0) return run;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      run.output = "[killed after " + std::to_string(seconds) + " s]\n";
      break;
    }
    ::usleep(20000);
  }
  run.output += readHostFile(output);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// reg query writes in the OEM code page (437 in the prefix's locale); the letters these tests use,
// in code page 1252.
std::string fromOem(const std::string& text) {
  static const std::map<unsigned char, char> kLetters = {
      {0x85, '\xE0'}, {0x8A, '\xE8'}, {0x95, '\xF2'}, {0x97, '\xF9'}, {0x82, '\xE9'}};
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out += c;
    else if (kLetters.count(byte))
      out += kLetters.at(byte);
    else
      out += '?';
  }
  return out;
}

// A value as reg query shows it: name, type name and data text.
struct Shown {
  std::string name, type, data;
  friend bool operator<(const Shown& a, const Shown& b) { return a.name < b.name; }
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.name << " | " << s.type << " | " << s.data << "}";
  }
};

std::vector<Shown> parseRegQuery(const std::string& output) {
  std::vector<Shown> shown;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find("\r\n", start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    start = end + 2;
    if (!line.starts_with("    ")) continue;
    const std::size_t typeAt = line.find("    ", 4);
    const std::size_t dataAt = typeAt == std::string::npos ? typeAt : line.find("    ", typeAt + 4);
    if (dataAt == std::string::npos) continue;
    std::string name = fromOem(line.substr(4, typeAt - 4));
    if (name == "(Default)") name = "";
    shown.push_back(
        {name, line.substr(typeAt + 4, dataAt - typeAt - 4), fromOem(line.substr(dataAt + 4))});
  }
  std::sort(shown.begin(), shown.end());
  return shown;
}

Shown asRegQueryShows(const RegistryValue& value) {
  const std::string bytes(value.data.begin(), value.data.end());
  const std::string data = utf16ToAnsi(littleEndianToUtf16(bytes));
  const std::string name = utf16ToAnsi(value.name);
  char number[16];
  switch (value.type) {
    case regtype::Sz:
      return {name, "REG_SZ", data.substr(0, data.find('\0'))};
    case regtype::ExpandSz:
      return {name, "REG_EXPAND_SZ", data.substr(0, data.find('\0'))};
    case regtype::Dword:
      std::snprintf(number, sizeof number, "0x%x",
                    value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                        (static_cast<unsigned>(value.data[3]) << 24));
      return {name, "REG_DWORD", number};
    case regtype::MultiSz: {
      std::string text = data.substr(0, data.find(std::string("\0\0", 2)));
      for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at))
        text.replace(at, 1, "\\0");
      return {name, "REG_MULTI_SZ", text};
    }
    default: {
      std::string hex;
      for (const uint8_t byte : value.data) {
        std::snprintf(number, sizeof number, "%02X", byte);
        hex += number;
      }
      return {name, "REG_BINARY", hex};
    }
  }
}

// The value lines of each section of a registry file (a value with its continuation lines is one
// entry), sorted, so that two files that list the same values in another order compare equal.
std::map<std::string, std::vector<std::string>> valueEntries(const std::string& utf8Text) {
  std::map<std::string, std::vector<std::string>> sections;
  std::string section, entry;
  std::size_t start = 0;
  while (start < utf8Text.size()) {
    std::size_t end = utf8Text.find("\r\n", start);
    if (end == std::string::npos) end = utf8Text.size();
    const std::string line = utf8Text.substr(start, end - start);
    start = end + 2;
    if (!entry.empty()) {
      entry += "\r\n" + line;
    } else if (line.starts_with("[")) {
      section = line;
      sections[section];
      continue;
    } else if (line.starts_with("@") || line.starts_with("\"")) {
      entry = line;
    }
    if (!entry.empty() && !entry.ends_with("\\")) {
      sections[section].push_back(entry);
      entry.clear();
    }
  }
  for (auto& [name, entries] : sections) std::sort(entries.begin(), entries.end());
  return sections;
}

std::vector<RegistryValue> sortedValues(const RegistryKey& key) {
  std::vector<RegistryValue> values = key.values();
  std::sort(values.begin(), values.end(),
            [](const auto& a, const auto& b) { return lowerUtf16(a.name) < lowerUtf16(b.name); });
  return values;
}

Bytes counting(int count) {
  Bytes data;
  for (int i = 0; i < count; ++i) data.push_back(static_cast<uint8_t>(i * 7));
  return data;
}

class RegeditRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/wine")) GTEST_SKIP() << "Wine is not installed";
  }
  void TearDown() override {
    if (!IsSkipped()) wine({"reg", "delete", "HKCU\\" + keyPath_, "/f"});
  }

  // A key of this test's own under HKEY_CURRENT_USER.
  const std::string keyPath_ = "Software\\VLQSandbox-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::u16string keyPath16_ = ansiToUtf16(keyPath_);
  const std::string fullKey_ = "HKEY_CURRENT_USER\\" + keyPath_;

  // Values of every kind the programs write, names that need escapes, the code page's letters.
  RegistryTree sampleTree() {
    RegistryTree tree;
    const auto key = RegistryTree::create(tree.predefined(regroot::CurrentUser), keyPath16_, true);
    key->setValue(u"", regtype::Sz, sz(u"Valore predefinito"));
    key->setValue(u"Testo", regtype::Sz, sz(u"C:\\Programmi\\VLQ"));
    key->setValue(u"Numero", regtype::Dword, {0x0A, 0, 0, 0});
    key->setValue(u"Negativo", regtype::Dword, {0xFF, 0xFF, 0xFF, 0xFF});
    key->setValue(u"Dati", regtype::Binary, {0x01, 0x00, 0x00});
    key->setValue(u"Lungo", regtype::Binary, counting(60));
    key->setValue(u"a\\b", regtype::Sz, sz(u"barra\\rovescia"));
    key->setValue(u"\"citato\"", regtype::Sz, sz(u"dice \"ciao\""));
    key->setValue(u"àèòù", regtype::Sz, sz(u"àèòù é"));
    key->setValue(u"Espandi", regtype::ExpandSz, sz(u"%WINDIR%\\più"));
    key->setValue(u"Multi", regtype::MultiSz, utf16(std::u16string(u"uno\0due\0\0", 9)));
    return tree;
  }

  // Names and texts in other scripts than the code page's, and the other types of values.
  RegistryTree everyScriptTree() {
    RegistryTree tree = sampleTree();
    const auto key = RegistryTree::create(tree.predefined(regroot::CurrentUser),
                                          keyPath16_ + u"\\Ωmega 中\\🌎🌏🌍", true);
    key->setValue(u"Ωname 中", regtype::Sz, sz(u"val Ω 中 \U0001F30D"));
    key->setValue(u"righe", regtype::Sz, sz(u"a\r\nb\tc"));
    key->setValue(u"exp", regtype::ExpandSz, sz(u"%WINDIR%\\Ω"));
    key->setValue(u"multi", regtype::MultiSz, utf16(std::u16string(u"Жук\0中\0\0", 7)));
    key->setValue(u"qword", 11, {1, 2, 3, 4, 5, 6, 7, 8});
    key->setValue(u"nessuno", regtype::None, {});
    key->setValue(u"vuoto", regtype::Sz, sz(u""));
    return tree;
  }

  std::filesystem::path import(const RegistryTree& tree) {
    const auto file = folder_.path() / "sandbox.reg";
    writeHostFile(file, RegFile::write(tree));
    const WineRun run = wine({"regedit", "/S", file.string()});
    EXPECT_EQ(0, run.exitCode) << run.output;
    return file;
  }

  // What regedit exports of this test's key, or of the whole registry.
  std::string exportKey(bool whole = false) {
    const auto file = folder_.path() / "exported.reg";
    std::vector<std::string> arguments = {"regedit", "/E", file.string()};
    if (!whole) arguments.push_back(fullKey_);
    const WineRun run = wine(arguments);
    EXPECT_EQ(0, run.exitCode) << run.output;
    return readHostFile(file);
  }

  const RegistryKey& keyIn(RegistryTree& tree) {
    static const RegistryKey kMissing(u"missing", nullptr);
    const auto key = RegistryTree::find(tree.predefined(regroot::CurrentUser), keyPath16_);
    return key ? *key : kMissing;
  }

  TemporaryFolder folder_;
};

TEST_F(RegeditRoundTrip, AFileOfTheSandboxIsImportedByRegeditAsWritten) {
  RegistryTree tree = sampleTree();
  import(tree);
  const WineRun query = wine({"reg", "query", "HKCU\\" + keyPath_});
  ASSERT_EQ(0, query.exitCode) << query.output;
  std::vector<Shown> expected;
  for (const auto& value : keyIn(tree).values()) expected.push_back(asRegQueryShows(value));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, parseRegQuery(query.output)) << query.output;
}

TEST_F(RegeditRoundTrip, RegeditExportsTheSandboxsFileLineForLineAndItReadsBack) {
  RegistryTree tree = sampleTree();
  const auto file = import(tree);
  const std::string exported = exportKey();
  ASSERT_EQ("Windows Registry Editor Version 5.00\r\n", utf16FileText(exported).substr(0, 38));

  // The same values, byte for byte.
  RegistryTree read;
  RegFile::read(exported, read, "exported.reg");
  EXPECT_EQ(sortedValues(keyIn(tree)), sortedValues(keyIn(read)));

  // The same lines for the values (Wine's regedit lists them in its own order).
  const auto ours = valueEntries(utf16FileText(readHostFile(file)));
  const auto theirs = valueEntries(utf16FileText(exported));
  const std::string section = "[" + fullKey_ + "]";
  ASSERT_TRUE(theirs.count(section)) << utf16FileText(exported);
  EXPECT_EQ(ours.at(section), theirs.at(section));
}

TEST_F(RegeditRoundTrip, ValuesMadeByRegAddAreReadFromRegeditsExport) {
  const std::string key = "HKCU\\" + keyPath_;
  const std::vector<std::vector<std::string>> adds = {
      {"/ve", "/d", "predefinito"},
      {"/v", "Testo", "/t", "REG_SZ", "/d", "C:\\Programmi\\Città"},
      {"/v", "Numero", "/t", "REG_DWORD", "/d", "10"},
      {"/v", "Dati", "/t", "REG_BINARY", "/d", "0100ff"},
      {"/v", "a\\b", "/t", "REG_SZ", "/d", "x\\y"},
      {"/v", "\"q\"", "/t", "REG_SZ", "/d", "say \"hi\""},
      {"/v", "àèòù", "/t", "REG_SZ", "/d", "più"},
      {"/v", "Ωname 中", "/t", "REG_SZ", "/d", "val Ω 中"},
  };
  for (const auto& add : adds) {
    std::vector<std::string> arguments = {"reg", "add", key};
    arguments.insert(arguments.end(), add.begin(), add.end());
    arguments.push_back("/f");
    const WineRun run = wine(arguments);
    ASSERT_EQ(0, run.exitCode) << add[1] << ": " << run.output;
  }

  const std::string exported = exportKey();
  RegistryTree read;
  RegFile::read(exported, read, "exported.reg");
  RegistryTree expected;
  const auto made =
      RegistryTree::create(expected.predefined(regroot::CurrentUser), keyPath16_, true);
  made->setValue(u"", regtype::Sz, sz(u"predefinito"));
  made->setValue(u"Testo", regtype::Sz, sz(u"C:\\Programmi\\Città"));
  made->setValue(u"Numero", regtype::Dword, {10, 0, 0, 0});
  made->setValue(u"Dati", regtype::Binary, {0x01, 0x00, 0xFF});
  made->setValue(u"a\\b", regtype::Sz, sz(u"x\\y"));
  made->setValue(u"\"q\"", regtype::Sz, sz(u"say \"hi\""));
  made->setValue(u"àèòù", regtype::Sz, sz(u"più"));
  made->setValue(u"Ωname 中", regtype::Sz, sz(u"val Ω 中"));
  EXPECT_EQ(sortedValues(*made), sortedValues(keyIn(read)));
  EXPECT_EQ(exported, RegFile::write(read));
}

// A file of regedit's is written back as it was: the key's own export, with names and texts in
// any script, and the export of Wine's whole registry.
TEST_F(RegeditRoundTrip, WhatRegeditExportsIsWrittenBackByteForByte) {
  RegistryTree tree = everyScriptTree();
  import(tree);
  const std::u16string sub = keyPath16_ + u"\\Ωmega 中\\🌎🌏🌍";
  for (const bool whole : {false, true}) {
    const std::string exported = exportKey(whole);
    RegistryTree read;
    RegFile::read(exported, read, "exported.reg");
    const auto key = RegistryTree::find(read.predefined(regroot::CurrentUser), sub);
    if (!whole) {
      ASSERT_TRUE(key);
      EXPECT_EQ(sortedValues(*RegistryTree::find(tree.predefined(regroot::CurrentUser), sub)),
                sortedValues(*key));
    }
    const std::string written = RegFile::write(read);
    EXPECT_EQ(exported.size(), written.size()) << whole;
    EXPECT_TRUE(exported == written) << "whole registry: " << whole;
  }
}

}  // namespace
}  // namespace vlq::sandbox::test
