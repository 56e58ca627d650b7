// The sandbox shell's commands: a command line split as Windows reads it, the command that opens a
// document by its extension's file type or a shortcut by what it starts, and the one program that
// runs on the machine, its uninstaller.

#include "platform/sandbox/SandboxShellCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "SandboxTestSupport.h"
#include "platform/SharedNames.h"

namespace vlq::sandbox::test {
namespace {

using Outcome = Opening::Outcome;

// Checks the shell's functions against tables of inputs and expected results. Each row is a
// non-fatal EXPECT labelled with its input, so one wrong row doesn't hide the others. Splitting is
// tested on plain strings alone. The other tests build on MachineTest, so each starts with a new
// machine in its own temporary folder and first puts the registry keys, shortcuts or files it
// needs there.
TEST(SandboxShellCommands, ACommandLineSplitsAsWindowsReadsIt) {
  // An unquoted program ends at the first ".exe", in either case, that a space or the end of the
  // line follows: "C:\Prog.exes\a.exe" stays whole because "s" follows the first one. Without such
  // an ending the first space divides. A quoted program ends at the closing quote, or at the
  // line's end if there is none.
  const struct {
    std::string line;
    CommandLine split;
  } cases[] = {
      {"C:\\WINDOWS\\Zapura.exe c:\\Programmi\\VLQ Demo\\UnInstall.VLQUninstall",
       {"C:\\WINDOWS\\Zapura.exe", "c:\\Programmi\\VLQ Demo\\UnInstall.VLQUninstall"}},
      {"C:\\Mio Prog\\Demo.EXE  /p a b", {"C:\\Mio Prog\\Demo.EXE", "/p a b"}},
      {"C:\\Prog.exes\\a.exe", {"C:\\Prog.exes\\a.exe", ""}},
      {"\"C:\\Mio Prog\\demo.exe\"   C:\\a.vdm", {"C:\\Mio Prog\\demo.exe", "C:\\a.vdm"}},
      {"\"C:\\Mio Prog\\demo.exe\"", {"C:\\Mio Prog\\demo.exe", ""}},
      {"\"C:\\senza fine", {"C:\\senza fine", ""}},
      {"notepad C:\\a.txt", {"notepad", "C:\\a.txt"}},
      {"notepad", {"notepad", ""}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.split) << c.line;
}

class ShellCommands : public MachineTest {
 protected:
  // The empty value name writes the key's default value. A failed ASSERT leaves only this helper;
  // the test calling it goes on.
  void setClassText(const std::string& key, const std::string& value) {
    RegKeyHandle handle(registry());
    ASSERT_EQ(registry().createKey(regroot::ClassesRoot, key, 0, "", 0, regaccess::AllButDelete,
                                   handle.out(), nullptr),
              0u);
    ASSERT_EQ(registry().setValue(handle.get(), "", 0, regtype::Sz, textData(value)), 0u);
  }
};

TEST_F(ShellCommands, ADocumentOpensWithTheCommandOfItsTypesVerb) {
  setClassText(".vdm", "vdmfile");
  // The default value of Shell picks the verb, so a.vdm gets Apri's command although open has one
  // too.
  setClassText("vdmfile\\Shell", "Apri");
  setClassText("vdmfile\\Shell\\Apri\\command", "\"C:\\Demo\\demo.exe\" %1 /o %1");
  setClassText("vdmfile\\Shell\\open\\command", "C:\\Altro.exe %1");
  setClassText(".txt", "txtfile");  // no Shell verb named: "open"
  setClassText("txtfile\\shell\\open\\command", "C:\\WINDOWS\\NOTEPAD.EXE %1");
  setClassText(".nov", "novfile");  // a type without commands
  setClassText(".uno", "unofile");
  // A named verb without a command doesn't fall back to open: a.uno gives NoProgram, not Uno.exe.
  setClassText("unofile\\Shell", "Stampa");  // its verb has no command
  setClassText("unofile\\Shell\\open\\command", "C:\\Uno.exe %1");
  // Every %1 of the command is replaced, but the inserted path isn't expanded again, as
  // "C:\%1.txt" shows. A dot in a folder's name, as in "C:\Doc.vdm\senza", makes no extension.
  const struct {
    std::string document;
    Opening opening;
  } cases[] = {
      {"C:\\Doc\\a.vdm",
       {Outcome::Command, "\"C:\\Demo\\demo.exe\" C:\\Doc\\a.vdm /o C:\\Doc\\a.vdm"}},
      {"C:\\Doc\\A.VDM",
       {Outcome::Command, "\"C:\\Demo\\demo.exe\" C:\\Doc\\A.VDM /o C:\\Doc\\A.VDM"}},
      {"C:\\%1.txt", {Outcome::Command, "C:\\WINDOWS\\NOTEPAD.EXE C:\\%1.txt"}},
      {"C:\\Doc\\a.nov", {Outcome::NoProgram, ""}},
      {"C:\\Doc\\a.uno", {Outcome::NoProgram, ""}},
      {"C:\\Doc\\a.ignota", {Outcome::NoProgram, ""}},
      {"C:\\Doc.vdm\\senza", {Outcome::NoExtension, ""}},
      {"C:\\Doc\\senza", {Outcome::NoExtension, ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(documentOpening(registry(), c.document), c.opening) << c.document;
}

TEST_F(ShellCommands, AShortcutOpensWhatItStarts) {
  setClassText(".txt", "txtfile");
  setClassText("txtfile\\shell\\open\\command", "C:\\WINDOWS\\NOTEPAD.EXE %1");
  Shell& shell = machine_->platform().shell;
  // The empty link folder puts the link directly into Programs, where the table looks for it.
  shell.createShortcut("", "Programma", "C:\\Demo\\demo.exe", "/p C:\\a.vdm");
  shell.createShortcut("", "Senza argomenti", "C:\\Demo\\demo.exe", "");
  // This target is a document, so the shortcut must yield the command of the .txt type.
  shell.createShortcut("", "Leggimi", "C:\\Demo\\Leggimi.txt", "");
  const std::string programs = "C:\\WINDOWS\\Menu Avvio\\Programmi\\";
  const struct {
    std::string file;
    Opening opening;
  } cases[] = {
      {"Programma.lnk", {Outcome::Command, "C:\\Demo\\demo.exe /p C:\\a.vdm"}},
      {"Senza argomenti.LNK", {Outcome::Command, "C:\\Demo\\demo.exe"}},
      {"Leggimi.lnk", {Outcome::Command, "C:\\WINDOWS\\NOTEPAD.EXE C:\\Demo\\Leggimi.txt"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fileOpening(machine_->platform(), programs + c.file), c.opening) << c.file;
  EXPECT_EQ(fileOpening(machine_->platform(), "C:\\Demo\\Leggimi.txt"),
            (Opening{Outcome::Command, "C:\\WINDOWS\\NOTEPAD.EXE C:\\Demo\\Leggimi.txt"}));
}

TEST_F(ShellCommands, OnlyTheMachinesUninstallerRunsOnIt) {
  // Both files exist, so demo.exe is refused for its name, not for being absent.
  writeHostFile(driveC() / "WINDOWS" / kUninstallerFileName, "Z");
  writeHostFile(driveC() / "WINDOWS" / "demo.exe", "D");
  const struct {
    std::string program;
    bool runs;
  } cases[] = {
      {"C:\\WINDOWS\\Zapura.exe", true},
      {"c:\\windows\\ZAPURA.EXE", true},
      {"C:\\Zapura.exe", false},  // no such file
      {"C:\\WINDOWS\\demo.exe", false},
      {"Zapura.exe", false},  // not in the current folder
      {"C:\\WINDOWS\\Zapura.exe\\x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runsOnMachine(machine_->platform(), {c.program, "C:\\a.log"}), c.runs) << c.program;
}

}  // namespace
}  // namespace vlq::sandbox::test
