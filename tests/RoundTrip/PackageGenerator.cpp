/*
 * Draws package records, the machine's earlier state and the install choices from one seeded
 * engine, and writes the record files as text, row by row. A draw that is added, removed or moved
 * changes what the later ones give for the same seed. The machine's earlier state is drawn here
 * but written later by the arrange callback, whereas overwrite answers are drawn when a run asks
 * for them. The settings become text after the last count is set.
 */
#include "RoundTrip/PackageGenerator.h"

#include <map>
#include <memory>
#include <random>
#include <set>

#include "Setup/install/InstallTestRun.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace vlq::test {

namespace {

// The standard fixes the sequence of mt19937, and the plain remainder in below avoids
// uniform_int_distribution, whose results differ between standard libraries.
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  // Gives 0 to n - 1; n must be above 0, since a remainder by zero is undefined.
  int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  // below(100) gives 0 to 99, so chance(15) holds for 0 to 14, and chance(0) never does.
  bool chance(int percent) { return below(100) < percent; }
  std::string oneOf(std::initializer_list<std::string> items) { return pick(items); }
  int oneOf(std::initializer_list<int> items) { return pick(items); }

 private:
  // The list must not be empty. Repeating an item gives it weight: "" twice among four entries
  // comes up about half the time.
  template <typename T>
  T pick(std::initializer_list<T> items) {
    return items.begin()[below(static_cast<int>(items.size()))];
  }

  std::mt19937 engine_;
};

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The two draws from this list use below(6), so they must change with its length.
const std::string kGroups[] = {"Gruppo", "Tools\\Editor",         "\\Tools\\",
                               "",       "Esecuzione automatica", "Utilità"_ansi};

}  // namespace

RoundTripCase generatedCase(uint32_t seed) {
  // Shared, because the overwrite callbacks below still draw from it after this function has
  // returned.
  const auto dice = std::make_shared<Dice>(seed);
  Dice& d = *dice;
  InstallPackage package;
  SettingsFields& s = package.settings;
  const std::string folderName = d.oneOf({"Demo", "Studio\\Editor", "Mio Programma", "Città"_ansi});
  const std::string programFolder = "c:\\Programmi\\" + folderName + "\\";
  s.ProgramName = quoted("Prog " + std::to_string(seed));
  s.DefaultFolderName = quoted(folderName);
  s.DefaultGroupName = quoted(kGroups[d.below(6)]);
  s.InstallTypeCount = d.oneOf({"0", "3"});

  // Files, some of whose targets exist before the install (some read-only); names and numbers
  // repeat, so that a later record may meet the copy of an earlier one, and a data file may be
  // missing.
  std::map<std::string, bool> existing;  // target -> read-only
  std::vector<int> numbers;
  // At least one file, so that numbers is never empty when a shortcut picks from it.
  const int files = 1 + d.below(6);
  for (int i = 0; i < files; ++i) {
    const std::string destination =
        d.oneOf({"p", "s", "w", "f", "r"}) + "\\" + d.oneOf({"", "", "Dati\\", "Dati\\Sotto\\"});
    const std::string name = d.oneOf({"a.dll", "b.txt", "prog.exe", "Perché.txt"_ansi});
    // A repeat takes the number of the record just before: three records with a repeat at i = 1
    // get 0, 0, 2. The test of i keeps back() off an empty vector.
    const int number = i > 0 && d.chance(15) ? numbers.back() : i;
    numbers.push_back(number);
    package.addFile(number, name, destination, d.below(8),
                    "dati " + std::to_string(seed) + "/" + std::to_string(i));
    // The name depends on the number alone, so records that share a number share this data file.
    if (d.chance(10)) package.files.erase("file " + std::to_string(number) + ".setup");
    if (d.chance(35)) {
      const std::string target = destinationOf(destination, programFolder).folder + name;
      // A target drawn twice stays one file, with the read-only state drawn last.
      existing[target] = d.chance(20);
    }
  }
  // One package in ten says 0 or -1 although its records are there.
  s.FileCount = d.chance(10) ? d.oneOf({"0", "-1"}) : std::to_string(files);
  s.OfferRestart = d.chance(20) ? "1" : "0";
  const bool strayFile = d.chance(15);  // in the program folder, named by no log

  const int shortcuts = d.below(4);
  for (int i = 0; i < shortcuts; ++i)
    package.files["Setup.l"] += std::to_string(numbers[d.below(files)]) + "," +
                                quoted("Collegamento " + std::to_string(i)) + "," +
                                quoted(d.oneOf({"", "/x"})) + "," +
                                quoted(d.oneOf({"", "", "d", "s", "a", "p", "e"})) + "\r\n";
  // Says 1 however many rows there are, and 0 for about a fifth of the packages that have some.
  s.ShortcutCount = shortcuts > 0 && !d.chance(20) ? "1" : "0";

  // Extensions; .txt has a type on a fresh machine, .rtb may be given one.
  std::set<std::string> extensions;
  const int rows = d.below(4);
  for (int i = 0; i < rows; ++i) {
    const std::string extension = d.oneOf({".txt", ".rta", ".rtb"});
    // Collected once each, whatever the number of rows, for the declined lists of the install
    // runs.
    extensions.insert(extension);
    package.files["setup.es"] += std::to_string(d.below(files + 1)) + "," + quoted(extension) +
                                 "," + quoted("Documento " + std::to_string(i)) + "," +
                                 std::to_string(d.below(3)) + "," + d.oneOf({"6", "0", "\"6\""}) +
                                 "," + quoted(d.oneOf({"Apri", "Modifica", ""})) + ",\"%1\"," +
                                 quoted(d.oneOf({"", "Stampa"})) + ",\"/p %1\"," +
                                 quoted(d.oneOf({"", "Invia"})) + ",\"/s %1\"\r\n";
  }
  // May be one less than the rows written: three rows with a count of 2.
  s.ExtensionCount = std::to_string(rows > 0 && d.chance(20) ? rows - 1 : rows);
  const int earlierType = d.below(3);  // .rtb: none, a key without a value, a type

  const int values = d.below(4);
  for (int i = 0; i < values; ++i) {
    const int type = d.below(3);
    package.files["setup.r"] +=
        std::to_string(d.below(5)) + "," +
        quoted("Software\\RoundTrip\\K" + std::to_string(d.below(3))) + "," +
        quoted(d.oneOf({"", "Nome", "Valore"})) + "," +
        (type == 0 ? quoted("testo " + std::to_string(i))
                   : std::to_string(d.below(200000) - 100000)) +
        "," + (d.chance(50) ? quoted(std::to_string(type)) : std::to_string(type)) + "\r\n";
  }
  s.RegistryEntryCount = values > 0 && !d.chance(20) ? "1" : "0";

  RoundTripCase c;
  c.package = package.files;
  // s refers to package.settings, so the text must be made after the last field is set.
  c.package["setup.in1"] = s.file();
  // Captures copies, because it runs after this function has returned, and runs once for each of
  // the two machines. Nothing may be drawn inside, or the two would start out different.
  c.arrange = [existing, strayFile, programFolder, earlierType, seed](WizardMachine& machine) {
    for (const auto& [target, readOnly] : existing) {
      machine.writeFile(target, "vecchio " + std::to_string(seed));
      if (readOnly) machine.platform().fileSystem.setAttributes(target, fileattr::ReadOnly);
    }
    if (strayFile) machine.writeFile(programFolder + "altro.txt", "altro");
    Registry& registry = machine.platform().registry;
    // Case 0 leaves .rtb without a key; case 1 gets the key alone, case 2 also its unnamed value.
    if (earlierType == 0) return;
    RegKeyHandle key(registry);
    registry.createKey(regroot::ClassesRoot, ".rtb", 0, "", 0, regaccess::AllButDelete, key.out(),
                       nullptr);
    if (earlierType == 2) registry.setValue(key.get(), "", 0, regtype::Sz, textData("rtbvecchio"));
  };

  // A new case already holds one default run, which would come before the drawn ones.
  c.installs.clear();
  const int installs = d.chance(25) ? 2 : 1;
  for (int i = 0; i < installs; ++i) {
    InstallChoices choices;
    if (d.chance(30)) choices.group = kGroups[d.below(6)];
    // With -1 the walk clicks no type and keeps the one that the page proposes.
    if (s.InstallTypeCount != "0") choices.installType = d.oneOf({-1, 0, 1, 3});
    choices.noExtensions = d.chance(10);
    for (const std::string& extension : extensions)
      if (d.chance(25)) choices.declined.push_back(extension);
    // Braces evaluate from left to right, so the number is drawn before the flag. Running a
    // returned case a second time goes on with the sequence instead of repeating it.
    choices.overwrite = [dice](const std::string&) {
      return OverwriteAnswer{dice->below(3), dice->chance(50)};
    };
    c.installs.push_back(choices);
  }
  return c;
}

}  // namespace vlq::test
