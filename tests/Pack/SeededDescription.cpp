#include "Pack/SeededDescription.h"

#include <iterator>
#include <random>
#include <vector>

#include "Package/PackageCodes.h"
#include "support/TestBitmap.h"

namespace vlq::test {

namespace {

class Choices {
 public:
  // The standard fixes the engine's numbers but not how a distribution maps them, so a seed names
  // the same description only under the same standard library.
  explicit Choices(uint32_t seed) : random_(seed) {}
  // A number from low to high, both included.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance() { return between(0, 1) == 1; }
  template <typename Table>
  const char* nameOf(const Table& table) {
    // Both ends of between are included, hence the - 1: a table of four draws 0 to 3. The table
    // must not be empty.
    return table[between(0, static_cast<int>(std::size(table)) - 1)].name;
  }

 private:
  std::mt19937 random_;
};

// Escapes nothing, so a quote or backslash in the text would break the TOML string. Paths with
// backslashes are written in single quotes instead, which TOML takes literally.
std::string quoted(const std::string& text) {
  return '"' + text + '"';
}

std::string list(const std::vector<std::string>& captions) {
  std::string out = "[";
  // A size above 1 means that something already follows the bracket, so the first caption gets no
  // comma.
  for (const std::string& caption : captions) out += (out.size() > 1 ? ", " : "") + quoted(caption);
  return out + "]";
}

// A whole BMP of width by one pixels of 24 bits: the file header, the information header, the
// row (padded to four bytes).

}  // namespace

SeededDescription seededDescription(uint32_t seed) {
  Choices c(seed);
  SeededDescription d;
  std::string& t = d.toml;

  std::vector<std::string> types;
  for (int n = c.between(0, 3); n > 0; --n) types.push_back("Tipo " + std::to_string(n));
  d.installTypes = static_cast<int>(types.size());
  if (!types.empty()) t += "install_types = " + list(types) + "\n";

  t += "\n[program]\nname = \"Programma " + std::to_string(seed) + " è\"\n";
  if (c.chance()) t += "version = \"" + std::to_string(c.between(1, 9)) + ".0\"\n";
  t += "folder = \"Cartella " + std::to_string(seed) + "\"\n";
  if (c.chance()) t += "group = \"Gruppo " + std::to_string(seed) + "\"\n";
  t += "backdrop = " + std::to_string(c.between(0, 6)) + "\n";
  t += "restart = " + std::string(c.chance() ? "true" : "false") + "\n";
  if (c.chance()) {
    t += "description.file = \"leggimi.txt\"\n";
    d.sources["leggimi.txt"] = "Sarà installato.\nPiù righe: €.\n";
  } else if (c.chance()) {
    t += "description.text = \"Una riga sola.\"\n";
  }
  t += "picture = \"figura.bmp\"\n";
  // A picture of about the image box's proportions, 3 to 5 pixels wide.
  const auto width = static_cast<uint32_t>(c.between(3, 5));
  d.sources["figura.bmp"] = test::bitmap(width, (width * 220 + 83) / 167);
  if (c.chance()) t += "contract.text = \"\"\"\nUso libero.\nNessuna garanzia.\n\"\"\"\n";

  // The files: the first few are taken by every install type (the targets of shortcuts and
  // extensions), the others by a random choice of types.
  const int fileCount = c.between(1, 8);
  const int everyType = c.between(1, fileCount);
  const char* extensions[] = {"exe", "txt", "dll", "dat"};
  std::vector<std::string> targets;
  for (int n = 0; n < fileCount; ++n) {
    const std::string name = "f" + std::to_string(n) + "." + extensions[c.between(0, 3)];
    const std::string source = "src/" + std::to_string(n) + ".bin";
    d.sources[source] = std::string(static_cast<std::size_t>(c.between(0, 300)), 'a' + n % 26);
    t += "\n[[file]]\nname = " + quoted(name) + "\nsource = " + quoted(source) +
         "\ndestination = " + quoted(n < everyType ? "program" : c.nameOf(kDestinationCodes)) +
         "\n";
    if (c.chance()) t += "path = 'Sotto" + std::to_string(c.between(0, 2)) + "\\Dentro'\n";
    if (n < everyType) {
      targets.push_back(name);
    } else if (!types.empty() && c.chance()) {
      std::vector<std::string> taken;
      for (const std::string& type : types)
        if (c.chance()) taken.push_back(type);
      if (taken.empty()) taken.push_back(types.front());
      t += "types = " + list(taken) + "\n";
    }
  }
  const auto target = [&] {
    return targets[static_cast<std::size_t>(c.between(0, static_cast<int>(targets.size()) - 1))];
  };

  for (int n = c.between(0, 4); n > 0; --n) {
    t += "\n[[shortcut]]\nname = \"Collegamento " + std::to_string(n) +
         "\"\ntarget = " + quoted(target()) + "\n";
    if (c.chance()) t += "location = " + quoted(c.nameOf(kShortcutLocations)) + "\n";
    if (c.chance()) t += "arguments = \"/n\"\n";
  }

  for (int n = c.between(0, 3); n > 0; --n) {
    t += "\n[[extension]]\nextension = \".e" + std::to_string(seed % 100) + "x" +
         std::to_string(n) + "\"\ndescription = \"Documento " + std::to_string(n) +
         "\"\ntarget = " + quoted(target()) + "\nicon_index = " + std::to_string(c.between(0, 3)) +
         "\nalways_show_extension = " + (c.chance() ? "true" : "false") + "\nverbs = [";
    for (int v = c.between(1, 3); v > 0; --v)
      t +=
          "{ name = \"Verbo" + std::to_string(v) + "\", arguments = \"%1\" }" + (v > 1 ? ", " : "");
    t += "]\n";
  }

  for (int n = c.between(0, 4); n > 0; --n) {
    const int type = c.between(0, 2);
    t += "\n[[registry]]\nroot = " + quoted(c.nameOf(kRegistryRootCodes)) +
         "\nkey = 'Software\\Seme\\Chiave" + std::to_string(n) + "'\n";
    if (c.chance()) t += "name = \"Valore" + std::to_string(n) + "\"\n";
    if (type == 0) t += "type = \"text\"\ndata = \"testo " + std::to_string(n) + "\"\n";
    if (type == 1)
      t += "type = \"number\"\ndata = " + std::to_string(c.between(-1000, 1000)) + "\n";
    if (type == 2)
      t += "type = \"binary\"\ndata = " + std::to_string(c.between(0, 0xFFFFFF)) + "\n";
  }
  return d;
}

}  // namespace vlq::test
