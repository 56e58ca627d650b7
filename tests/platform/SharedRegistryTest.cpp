// The registry file that the programs of one machine share: two programs writing at once lose
// nothing, a reader never sees a part of a change, and a program stopped at any instant leaves
// the registry whole, with its last change in full or not at all.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Registry.h"
#include "platform/SandboxTestSupport.h"
#include "platform/WinError.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxRegistry.h"

namespace vlq::sandbox::test {
namespace {

constexpr auto HKLM = regroot::LocalMachine;

// Writes the text value name under HKLM\key as the installer does: the key made, then opened
// for the value.
uint32_t writeValue(Registry& registry, const std::string& key, const std::string& name,
                    const std::string& text) {
  RegKeyHandle handle(registry);
  if (const uint32_t code =
          registry.createKey(HKLM, key, 0, "", 0, regaccess::AllButDelete, handle.out(), nullptr))
    return code;
  return registry.setValue(handle.get(), name, 0, regtype::Sz, textData(text));
}

// The text values of HKLM\key by name, as a registry gives them.
std::map<std::string, std::string> valuesOf(const RegistryTree& tree, const std::u16string& key) {
  std::map<std::string, std::string> values;
  const auto found = RegistryTree::find(const_cast<RegistryTree&>(tree).predefined(HKLM), key);
  if (found)
    for (const RegistryValue& value : found->values())
      values[utf16ToUtf8(RegFile::nameText(value))] = utf16ToUtf8(RegFile::dataText(value));
  return values;
}

// The values that writer n writes in round r: "v<i>" = "<n>.<r>.<i>" under SOFTWARE\Writer<n>.
std::map<std::string, std::string> expectedValues(int writer, int rounds, int perRound) {
  std::map<std::string, std::string> values;
  for (int r = 0; r < rounds; ++r)
    for (int i = 0; i < perRound; ++i)
      values["\"v" + std::to_string(r * perRound + i) + "\""] =
          "\"" + std::to_string(writer) + "." + std::to_string(r) + "." + std::to_string(i) + "\"";
  return values;
}

std::string writerKey(int writer) {
  return "SOFTWARE\\Writer" + std::to_string(writer);
}

class SharedRegistry : public ::testing::Test {
 protected:
  SharedRegistry() { SandboxMachine::open(folder(), ""); }
  std::filesystem::path folder() const { return temporary_.path() / "machine"; }
  std::filesystem::path file() const { return folder() / SandboxMachine::kRegistryFile; }
  std::unique_ptr<SandboxMachine> open() const { return SandboxMachine::open(folder(), ""); }
  // The registry as its file holds it now, read as any reader of the file reads it.
  RegistryTree saved() const {
    RegistryTree tree;
    RegFile::read(readHostFile(file()), tree, file().string());
    return tree;
  }

  // Runs body in a process of its own; its exit code 0 when it returns true.
  pid_t spawn(const std::function<bool()>& body) const {
    const pid_t child = ::fork();
    if (child == 0) {
      bool done = false;
      try {
        done = body();
      } catch (...) {
      }
      ::_exit(done ? 0 : 1);
    }
    return child;
  }
  static int exitCodeOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  TemporaryFolder temporary_;
};

// Two programs on one machine, each writing its own keys between the other's writes: each sees
// the other's values at once, and the file ends with both, also when one of them wrote it whole
// meanwhile.
TEST_F(SharedRegistry, TwoMachinesOnOneFolderEachSeeWhatTheOtherWrote) {
  const auto a = open();
  const auto b = open();
  constexpr int kRounds = 5, kPerRound = 40;
  for (int r = 0; r < kRounds; ++r) {
    for (int i = 0; i < kPerRound; ++i)
      for (int writer : {0, 1})
        ASSERT_EQ(0u, writeValue((writer == 0 ? a : b)->platform().registry, writerKey(writer),
                                 "v" + std::to_string(r * kPerRound + i),
                                 std::to_string(writer) + "." + std::to_string(r) + "." +
                                     std::to_string(i)));
    if (r == 2) a->registry().save();  // written whole by one of them
  }
  for (SandboxMachine* machine : {a.get(), b.get()})
    for (int writer : {0, 1})
      EXPECT_EQ(expectedValues(writer, kRounds, kPerRound),
                valuesOf(machine->registry().tree(),
                         u"SOFTWARE\\Writer" + ansiToUtf16(std::to_string(writer))));
  for (int writer : {0, 1})
    EXPECT_EQ(expectedValues(writer, kRounds, kPerRound),
              valuesOf(saved(), u"SOFTWARE\\Writer" + ansiToUtf16(std::to_string(writer))));
}

// The changes appended to the file never outgrow the file's own sections: the change that would is
// written with the whole registry instead, so that the file stays within twice the registry's
// size. Each change here is about half the registry.
TEST_F(SharedRegistry, AppendedChangesAreWrittenWholeOnceAsLargeAsTheFilesOwnSections) {
  const auto machine = open();
  const std::size_t half = RegFile::write(saved()).size() / 2;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const std::string text(half, static_cast<char>('a' + i));
    ASSERT_EQ(0u, writeValue(machine->platform().registry, "SOFTWARE\\Grande", "v", text));
    const RegistryTree now = saved();
    EXPECT_EQ(valuesOf(now, u"SOFTWARE\\Grande").at("\"v\""), '"' + text + '"');
    EXPECT_LE(std::filesystem::file_size(file()), 2 * RegFile::write(now).size());
  }
}

// A key that another program deleted is deleted for the handles open on it, as on Windows.
TEST_F(SharedRegistry, AKeyDeletedByAnotherProgramIsDeletedForItsHandles) {
  const auto a = open();
  const auto b = open();
  RegKeyHandle key(a->platform().registry);
  ASSERT_EQ(0u, a->platform().registry.createKey(HKLM, "SOFTWARE\\Via", 0, "", 0,
                                                 regaccess::AllButDelete, key.out(), nullptr));
  ASSERT_EQ(0u, b->platform().registry.deleteKey(HKLM, "SOFTWARE\\Via"));
  EXPECT_EQ(winerr::KeyDeleted,
            a->platform().registry.setValue(key.get(), "x", 0, regtype::Sz, textData("y")));
  EXPECT_TRUE(valuesOf(saved(), u"SOFTWARE\\Via").empty());
  EXPECT_FALSE(RegistryTree::find(saved().predefined(HKLM), u"SOFTWARE\\Via"));
}

// Programs of their own writing at once, round after round, while two others read: one the file
// itself, unlocked, one through a machine. Nothing written is lost; no read fails or sees fewer
// values than a read before it, and the last read, once both writers ended, sees them all.
TEST_F(SharedRegistry, ProgramsWritingAtOnceLoseNothingAndReadersSeeOnlyWholeChanges) {
  constexpr int kRounds = 4, kPerRound = 60;
  int start[2], done[2];  // the writers start at once; done ends (EOF) when both have ended
  ASSERT_EQ(0, ::pipe(start));
  ASSERT_EQ(0, ::pipe(done));
  const auto writer = [&](int n) {
    return [&, n] {
      ::close(done[1]);
      char go = 0;
      if (::read(start[0], &go, 1) != 1) return false;
      for (int r = 0; r < kRounds; ++r) {
        const auto machine = open();  // each round is a program run of its own
        for (int i = 0; i < kPerRound; ++i)
          if (writeValue(machine->platform().registry, writerKey(n),
                         "v" + std::to_string(r * kPerRound + i),
                         std::to_string(n) + "." + std::to_string(r) + "." + std::to_string(i)))
            return false;
      }
      return true;
    };
  };
  const auto reader = [&](const std::function<RegistryTree()>& read) {
    return [&, read] {
      ::close(done[1]);
      std::size_t seen[2] = {0, 0};
      for (;;) {
        pollfd ended{done[0], POLLIN, 0};
        const bool last = ::poll(&ended, 1, 0) == 1;
        const RegistryTree tree = read();
        for (int n : {0, 1}) {
          const auto values = valuesOf(tree, u"SOFTWARE\\Writer" + ansiToUtf16(std::to_string(n)));
          const auto expected = expectedValues(n, kRounds, kPerRound);
          for (const auto& [name, data] : values)
            if (expected.at(name) != data) return false;
          if (values.size() < seen[n] || (last && values != expected)) return false;
          seen[n] = values.size();
        }
        if (last) return true;
      }
    };
  };
  const pid_t children[] = {spawn(writer(0)), spawn(writer(1)),
                            spawn(reader([this] { return saved(); })), spawn(reader([this] {
                              RegistryTree tree;
                              const auto machine = open();
                              RegFile::read(RegFile::write(machine->registry().tree()), tree, "");
                              return tree;
                            }))};
  ::close(done[0]);
  ASSERT_EQ(2, ::write(start[1], "gg", 2));
  EXPECT_EQ(0, exitCodeOf(children[0])) << "writer 0";
  EXPECT_EQ(0, exitCodeOf(children[1])) << "writer 1";
  ::close(done[1]);
  EXPECT_EQ(0, exitCodeOf(children[2])) << "reader of the file";
  EXPECT_EQ(0, exitCodeOf(children[3])) << "reader through a machine";
  ::close(start[0]);
  ::close(start[1]);
  for (int n : {0, 1})
    EXPECT_EQ(expectedValues(n, kRounds, kPerRound),
              valuesOf(saved(), u"SOFTWARE\\Writer" + ansiToUtf16(std::to_string(n))));
}

// A file cut at any byte of its last changes (as a write stopped there leaves it) reads as the
// registry after the changes finished before the cut, never with a part of one; the next change
// cuts the unfinished one off.
TEST_F(SharedRegistry, AChangeCutAnywhereReadsAsNotMadeAndIsCutOffByTheNext) {
  const auto machine = open();
  Registry& registry = machine->platform().registry;
  ASSERT_EQ(0u, writeValue(registry, "SOFTWARE\\Prima", "a", "1"));
  // The file after each change: keys made along a path, then a value of many lines.
  std::vector<std::string> states = {readHostFile(file())};
  RegKeyHandle key(registry);
  ASSERT_EQ(0u, registry.createKey(HKLM, "SOFTWARE\\Nuova\\Chiave\\Qui", 0, "", 0,
                                   regaccess::AllButDelete, key.out(), nullptr));
  states.push_back(readHostFile(file()));
  ASSERT_EQ(0u,
            registry.setValue(key.get(), "b", 0, regtype::Binary, std::vector<uint8_t>(200, 0x5A)));
  states.push_back(readHostFile(file()));
  const std::string after = states.back();
  const auto snapshot = [](const std::string& bytes) {
    RegistryTree tree;
    RegFile::read(bytes, tree, "registry.reg");
    return RegFile::write(tree);
  };
  std::size_t finished = 0;  // the last state whose file the cut holds whole
  for (std::size_t cut = states[0].size(); cut < after.size(); ++cut) {
    while (finished + 1 < states.size() && states[finished + 1].size() <= cut) ++finished;
    ASSERT_EQ(0u, after.compare(0, states[finished].size(), states[finished]));  // appended
    // The change under way is there whole or not at all (whole once its closing line is).
    const std::string read = snapshot(after.substr(0, cut));
    ASSERT_TRUE(read == snapshot(states[finished]) || read == snapshot(states[finished + 1]))
        << "cut at " << cut;
  }
  ASSERT_NE(snapshot(states[1]), snapshot(after));
  key.close();

  writeHostFile(file(), states[1].substr(0, states[1].size() - 7));
  const auto next = open();
  EXPECT_FALSE(RegistryTree::find(next->registry().tree().roots()[0], u"SOFTWARE\\Nuova"));
  ASSERT_EQ(0u, writeValue(next->platform().registry, "SOFTWARE\\Dopo", "c", "3"));
  EXPECT_FALSE(RegistryTree::find(saved().predefined(HKLM), u"SOFTWARE\\Nuova"));
  EXPECT_EQ((std::map<std::string, std::string>{{"\"c\"", "\"3\""}}),
            valuesOf(saved(), u"SOFTWARE\\Dopo"));
}

// A program killed at a random instant while it writes value after value leaves the values it
// wrote before, in their order, each whole: the first ones, with nothing after a gap.
TEST_F(SharedRegistry, AProgramKilledAtAnyInstantLeavesTheValuesItWroteBefore) {
  constexpr int kValues = 400;
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 6; ++round) {
    const std::string key = "SOFTWARE\\Ucciso" + std::to_string(round);
    const pid_t child = spawn([&] {
      const auto machine = open();
      for (int i = 0; i < kValues; ++i)
        writeValue(machine->platform().registry, key, "v" + std::to_string(i),
                   std::string(static_cast<std::size_t>(i % 97) * 7, 'a' + i % 26));
      return true;
    });
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(random)));
    ::kill(child, SIGKILL);
    exitCodeOf(child);
    const auto machine = open();  // the registry reads whole
    const auto values = valuesOf(machine->registry().tree(), ansiToUtf16(key));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string name = "\"v" + std::to_string(i) + "\"";
      ASSERT_TRUE(values.count(name)) << name << " missing of " << values.size();
      EXPECT_EQ("\"" + std::string((i % 97) * 7, static_cast<char>('a' + i % 26)) + "\"",
                values.at(name));
    }
  }
}

}  // namespace
}  // namespace vlq::sandbox::test
