// A machine's snapshot lists each registry key that its registry file gives a section and each
// value as that file writes it: the name quoted and escaped (@ for the default value), the data
// after the = with hex data on one line, whatever the file's line breaks; a change the programs
// made is in it at once, and a machine opened again from its file gives the same list.

#include "platform/sandbox/MachineSnapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Registry.h"
#include "platform/SandboxTestSupport.h"
#include "platform/sandbox/SandboxRegistry.h"

namespace vlq::sandbox::test {
namespace {

constexpr char kKey[] = "HKEY_CURRENT_USER\\Software\\Prova";

// Several sections, the blank lines between them, values of every form.
const std::u16string kRegistry =
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Prova]\r\n"
    u"@=\"predefinito\"\r\n"
    u"\"Nome \\\"citato\\\"\"=\"C:\\\\Programmi\\\\Città\"\r\n"
    u"\"Numero\"=dword:0000002a\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Prova\\Vuota]\r\n"
    u"\r\n"
    u"[HKCU\\Software\\Prova\\Dati]\r\n"
    u"\"Lungo\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,"
    u"1a,1b,1c,1d,1e,1f\r\n"
    u"\"Espanso\"=hex(2):25,00,50,00,25,00,00,00\r\n"
    u"\r\n";

// The entries of the snapshot that lie at kKey or below it.
std::map<std::string, std::string> entriesBelowKey(SandboxMachine& machine) {
  const MachineSnapshot snapshot = MachineSnapshot::take(machine);
  std::map<std::string, std::string> below;
  for (const auto& [name, state] : snapshot.entries())
    for (const char* kind : {"key ", "value "})
      if (name.rfind(kind + std::string(kKey), 0) == 0) below[name] = state;
  return below;
}

class Snapshot : public MachineTest {
 protected:
  void SetUp() override { machine_->registry().import(utf16File(kRegistry), "prova.reg"); }
};

TEST_F(Snapshot, ListsTheKeysAndValuesOfEverySectionAsTheRegistryFileWritesThem) {
  const std::string key = kKey;
  const std::map<std::string, std::string> expected = {
      {"key " + key, ""},
      {"value " + key + "\\@", "\"predefinito\""},
      {"value " + key + "\\\"Nome \\\"citato\\\"\"", "\"C:\\\\Programmi\\\\Città\""},
      {"value " + key + "\\\"Numero\"", "dword:0000002a"},
      {"key " + key + "\\Vuota", ""},
      {"key " + key + "\\Dati", ""},
      {"value " + key + "\\Dati\\\"Lungo\"",
       "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,"
       "1c,1d,1e,1f"},
      {"value " + key + "\\Dati\\\"Espanso\"", "hex(2):25,00,50,00,25,00,00,00"},
  };
  EXPECT_EQ(entriesBelowKey(*machine_), expected);
  // The file breaks the long hex data over two lines; the snapshot keeps it on one.
  EXPECT_NE(
      utf16FileText(readHostFile(machineFolder() / "registry.reg"))
          .find("\"Lungo\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,"
                "15,\\\r\n  16,"),
      std::string::npos);
  reopen();
  EXPECT_EQ(entriesBelowKey(*machine_), expected);
}

TEST_F(Snapshot, ShowsWhatTheProgramsChangedAtOnce) {
  const MachineSnapshot before = MachineSnapshot::take(*machine_);
  RegKeyHandle key(registry());
  ASSERT_EQ(registry().createKey(regroot::CurrentUser, "Software\\Prova\\Nuova", 0, "", 0,
                                 regaccess::AllButDelete, key.out(), nullptr),
            0u);
  const uint8_t one[] = {1, 0, 0, 0};
  ASSERT_EQ(registry().setValue(key.get(), "Uno", 0, regtype::Dword, one), 0u);
  ASSERT_EQ(registry().deleteKey(regroot::CurrentUser, "Software\\Prova\\Vuota"), 0u);
  const std::string k = kKey;
  EXPECT_EQ(compareSnapshots(before, MachineSnapshot::take(*machine_)),
            (std::vector<std::string>{"+ key " + k + "\\Nuova", "- key " + k + "\\Vuota",
                                      "+ value " + k + "\\Nuova\\\"Uno\"  dword:00000001"}));
}

}  // namespace
}  // namespace vlq::sandbox::test
