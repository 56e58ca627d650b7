#include "Pack/Description.h"

#include <toml++/toml.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <utility>

#include "Pack/CodeNames.h"
#include "Pack/DescriptionRules.h"
#include "Pack/HostFile.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/PictureFile.h"

namespace vlq::pack {

void DescriptionFindings::error(const char* id, int line, const std::string& field,
                                std::string text) {
  list.push_back({file_, line, field, Severity::Error, std::move(text), id, ""});
}

void DescriptionFindings::warning(const char* id, int line, const std::string& field,
                                  std::string text) {
  list.push_back({file_, line, field, Severity::Warning, std::move(text), id, ""});
}

namespace {

namespace fs = std::filesystem;

// A value that cannot be read: its finding is made, and the part of the description that holds it
// is left out, so that reading goes on with the next part.
struct Skip {};

int lineOf(const toml::node* node) {
  return node == nullptr ? 0 : static_cast<int>(node->source().begin.line);
}

// The reading of one description: the findings name its file and the line of the value.
class Reader {
 public:
  Reader(fs::path path, DescriptionFindings& findings)
      : path_(std::move(path)), findings_(findings) {}

  [[noreturn]] void fail(const char* id, const toml::node* node, const std::string& field,
                         const std::string& what) const {
    error(id, node, field, what);
    throw Skip{};
  }
  void error(const char* id, const toml::node* node, const std::string& field,
             const std::string& what) const {
    findings_.error(id, lineOf(node), field, what);
  }
  void warning(const char* id, const toml::node* node, const std::string& field,
               const std::string& what) const {
    findings_.warning(id, lineOf(node), field, what);
  }

  // Runs read; a value it cannot read leaves out what read makes. Whether read ran through.
  template <typename Read>
  bool guard(Read&& read) const {
    try {
      read();
      return true;
    } catch (const Skip&) {
      return false;
    }
  }

  // Reports each key that the table does not take, so that a misspelt name is never ignored.
  void onlyKeys(const toml::table& table, const std::string& where,
                std::initializer_list<const char*> keys) const {
    for (const auto& [key, node] : table)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key.str() == k; }))
        error("unknown-name", &node, where + std::string(key.str()), "unknown name");
  }

  const toml::node* need(const toml::table& table, const std::string& where,
                         const char* key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) fail("missing", &table, where + key, "missing");
    return node;
  }

  // A text value of a package field, in code page 1252: a field's text is written in double
  // quotes on one line, so it holds neither a double quote nor a line end.
  std::string text(const toml::node* node, const std::string& field) const {
    const auto* value = node->as_string();
    if (value == nullptr) fail("wrong-type", node, field, "not a text");
    if (value->get().find_first_of("\"\r\n") != std::string::npos)
      fail("quote-or-line-end", node, field,
           "a double quote or a line end, which a package field cannot hold");
    return ansi(node, field, value->get());
  }

  // A text in code page 1252, its line ends CR LF.
  std::string ansi(const toml::node* node, const std::string& field,
                   const std::string& utf8) const {
    std::string crlf;
    for (const char c : utf8) {
      if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
      crlf += c;
    }
    const std::optional<std::string> converted = utf8ToAnsi(crlf);
    if (!converted) fail("code-page", node, field, "a character outside code page 1252");
    return *converted;
  }

  // A missing key and an empty text both give an empty string, so callers cannot tell them apart.
  std::string optionalText(const toml::table& table, const std::string& where,
                           const char* key) const {
    const toml::node* node = table.get(key);
    return node == nullptr ? std::string() : text(node, where + key);
  }

  int64_t integer(const toml::node* node, const std::string& field, int64_t low,
                  int64_t high) const {
    const auto* value = node->as_integer();
    if (value == nullptr) fail("wrong-type", node, field, "not a whole number");
    if (value->get() < low || value->get() > high)
      fail("out-of-range", node, field,
           std::to_string(value->get()) + " is outside " + std::to_string(low) + " to " +
               std::to_string(high));
    return value->get();
  }

  bool flag(const toml::table& table, const std::string& field, const char* key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return false;
    const auto* value = node->as_boolean();
    if (value == nullptr) fail("wrong-type", node, field + key, "not true or false");
    return value->get();
  }

  // A source file named relative to the description; it must exist. One that lies outside the
  // description's folder once its links are followed is a warning naming where it leads.
  fs::path source(const toml::node* node, const std::string& field) const {
    const auto* value = node->as_string();
    if (value == nullptr) fail("wrong-type", node, field, "not a path");
    const fs::path path = path_.parent_path() / value->get();
    if (!fs::is_regular_file(path)) fail("no-source", node, field, "no file " + path.string());
    std::error_code sourceError, folderError;
    const fs::path real = fs::canonical(path, sourceError);
    const fs::path folder = fs::canonical(fs::absolute(path_).parent_path(), folderError);
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (!sourceError && !folderError && end != folder.end())
      warning("source-outside", node, field,
              "leads to " + real.string() +
                  ", outside the description's folder; the package takes that file");
    return path;
  }

  // The bytes of a source that is read whole (a page text, the picture): at most as many as a
  // description may hold.
  std::string readWhole(const toml::node* node, const std::string& field,
                        const fs::path& path) const {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kMaxDescriptionSize)
      fail("too-large", node, field,
           path.string() + " is larger than " + std::to_string(kMaxDescriptionSize >> 20) + " MiB");
    try {
      return readHostFile(path);
    } catch (const Error&) {
      fail("no-source", node, field, "cannot read " + path.string());
    }
  }

  // A page text: inline (text = "...") or a UTF-8 file (file = "..."), not both.
  void pageText(const toml::table& program, const char* key, bool& present,
                std::string& out) const {
    const toml::node* node = program.get(key);
    if (node == nullptr) return;
    const std::string field = std::string("program.") + key;
    const auto* table = node->as_table();
    if (table == nullptr)
      fail("wrong-type", node, field, "not a table { text = ... } or { file = ... }");
    onlyKeys(*table, field + ".", {"text", "file"});
    const toml::node* inline_ = table->get("text");
    const toml::node* file = table->get("file");
    if (inline_ != nullptr && file != nullptr)
      fail("given-twice", file, field,
           "both text and file given; the page has one text (leave one out)");
    if (inline_ != nullptr) {
      const auto* value = inline_->as_string();
      if (value == nullptr) fail("wrong-type", inline_, field + ".text", "not a text");
      out = ansi(inline_, field + ".text", value->get());
    } else {
      file = need(*table, field + ".", "file");
      const fs::path path = source(file, field + ".file");
      out = ansi(file, field + ".file", readWhole(file, field + ".file", path));
    }
    present = true;
  }

  std::vector<const toml::table*> tables(const toml::table& root, const char* key) const {
    std::vector<const toml::table*> out;
    const toml::node* node = root.get(key);
    if (node == nullptr) return out;
    const auto* array = node->as_array();
    if (array == nullptr)
      fail("wrong-type", node, key, "not a list of tables [[" + std::string(key) + "]]");
    for (const toml::node& element : *array) {
      if (element.as_table() == nullptr)
        error("wrong-type", &element, key, "not a table");
      else
        out.push_back(element.as_table());
    }
    return out;
  }

 private:
  fs::path path_;
  DescriptionFindings& findings_;
};

// The line of each key of a table, by where + the key.
void placesOf(const toml::table& table, const std::string& where, Places& places) {
  for (const auto& [key, node] : table) places[where + std::string(key.str())] = lineOf(&node);
}

// The FileKind of a set of install types, bit 0 the first, bit 1 the second, bit 2 the third: the
// kinds 0 to 6 number the sets 1 to 7 (0 the first only, 2 the first and second, 6 all three).
int16_t kindOf(unsigned types) {
  // The set must not be empty, as 0 has no kind and the subtraction would wrap round; readFiles
  // refuses an empty list before it calls this. The second and third types are bits 2 + 4 = 6,
  // which gives kind 5.
  return static_cast<int16_t>(types - 1);
}

// The files' numbers by their names as written, so that shortcuts and extensions find their
// targets in logarithmic time.
using FileNumbers = std::map<std::string, int32_t>;

int32_t fileNumber(const Reader& reader, const FileNumbers& numbers, const toml::node* node,
                   const std::string& field) {
  const std::string name = reader.text(node, field);
  const auto found = numbers.find(name);
  if (found == numbers.end())
    reader.fail("unknown-target", node, field, "no file named \"" + ansiToUtf8(name) + "\"");
  return found->second;
}

void readProgram(const Reader& reader, const toml::table& root, Description& d) {
  const toml::node* node = reader.need(root, "", "program");
  const auto* program = node->as_table();
  if (program == nullptr) reader.fail("wrong-type", node, "program", "not a table");
  placesOf(*program, "program.", d.places);
  reader.onlyKeys(*program, "program.",
                  {"name", "version", "folder", "group", "backdrop", "description", "contract",
                   "picture", "restart", "uninstaller"});
  reader.guard([&] {
    d.programName = reader.text(reader.need(*program, "program.", "name"), "program.name");
  });
  reader.guard([&] { d.programVersion = reader.optionalText(*program, "program.", "version"); });
  reader.guard([&] {
    d.defaultFolder = reader.text(reader.need(*program, "program.", "folder"), "program.folder");
  });
  reader.guard([&] { d.defaultGroup = reader.optionalText(*program, "program.", "group"); });
  reader.guard([&] {
    if (const toml::node* backdrop = program->get("backdrop"))
      d.backdropScheme = static_cast<int16_t>(reader.integer(backdrop, "program.backdrop", 0, 6));
  });
  reader.guard(
      [&] { reader.pageText(*program, "description", d.hasDescription, d.descriptionText); });
  reader.guard([&] { reader.pageText(*program, "contract", d.hasContract, d.contractText); });
  reader.guard([&] {
    if (const toml::node* picture = program->get("picture")) {
      const fs::path path = reader.source(picture, "program.picture");
      const std::string bytes = reader.readWhole(picture, "program.picture", path);
      // The picture as the image box reads it: a whole BMP.
      if (pictureKind(bytes) != PictureKind::Bitmap)
        reader.fail("not-bmp", picture, "program.picture", "not a whole BMP picture");
      for (const PictureProblem& problem : pictureProblems(bytes))
        reader.warning(problem.id, picture, "program.picture", problem.text);
      d.picture = path;
    }
  });
  reader.guard([&] { d.offerRestart = reader.flag(*program, "program.", "restart"); });
  reader.guard([&] {
    if (const toml::node* uninstaller = program->get("uninstaller"))
      d.uninstaller = reader.source(uninstaller, "program.uninstaller");
  });
}

void readInstallTypes(const Reader& reader, const toml::table& root, Description& d) {
  const toml::node* node = root.get("install_types");
  if (node == nullptr) return;
  d.places["install_types"] = lineOf(node);
  const auto* array = node->as_array();
  if (array == nullptr) reader.fail("wrong-type", node, "install_types", "not a list of captions");
  if (array->size() > 3)
    reader.fail("too-many", node, "install_types",
                std::to_string(array->size()) + " captions; the install-type page has three");
  for (const toml::node& caption : *array) {
    reader.guard([&] {
      d.installTypes.push_back(reader.text(&caption, "install_types"));
      if (std::count(d.installTypes.begin(), d.installTypes.end(), d.installTypes.back()) > 1)
        reader.error("duplicate", &caption, "install_types",
                     "a second install type of the same caption");
    });
  }
}

void readFileTypes(const Reader& reader, const toml::node* types, const Description& d,
                   PackFile& file) {
  const auto* array = types->as_array();
  if (array == nullptr)
    reader.fail("wrong-type", types, "file.types", "not a list of install types");
  unsigned set = 0;
  for (const toml::node& type : *array) {
    const std::string caption = reader.text(&type, "file.types");
    const auto found = std::find(d.installTypes.begin(), d.installTypes.end(), caption);
    if (found == d.installTypes.end())
      reader.fail("unknown-install-type", &type, "file.types",
                  "unknown install type \"" + ansiToUtf8(caption) + "\"");
    set |= 1u << (found - d.installTypes.begin());
  }
  if (set == 0) reader.fail("no-install-type", types, "file.types", "no install type");
  file.kind = kindOf(set);
}

void readFiles(const Reader& reader, const toml::table& root, Description& d,
               FileNumbers& numbers) {
  // The names so far, in lower case: a second file of a name is found in logarithmic time.
  std::set<std::string> names;
  int32_t number = 0;
  for (const toml::table* table : reader.tables(root, "file")) {
    reader.onlyKeys(*table, "file.", {"name", "source", "destination", "path", "types"});
    PackFile file;
    // A file left out keeps its number, so that the later ones keep theirs.
    file.number = number++;
    file.line = lineOf(table);
    placesOf(*table, "file.", file.places);
    bool whole = reader.guard([&] {
      const toml::node* name = reader.need(*table, "file.", "name");
      file.name = reader.text(name, "file.name");
      numbers.emplace(file.name, file.number);
      if (!names.insert(lowerAnsi(file.name)).second)
        reader.error("duplicate", name, "file.name",
                     "a second file named \"" + ansiToUtf8(file.name) + "\"");
    });
    whole &= reader.guard([&] {
      file.source = reader.source(reader.need(*table, "file.", "source"), "file.source");
    });
    whole &= reader.guard([&] {
      const toml::node* destination = reader.need(*table, "file.", "destination");
      const char* code = destinationCode(reader.text(destination, "file.destination"));
      if (code == nullptr)
        reader.fail("unknown-destination", destination, "file.destination",
                    "unknown destination (program, system, windows, fonts, root)");
      file.destination = code;
    });
    whole &= reader.guard([&] {
      const toml::node* path = table->get("path");
      file.subPath = path == nullptr ? "" : reader.text(path, "file.path");
      if (file.subPath.ends_with('\\')) file.subPath.pop_back();
      if (!file.subPath.empty()) file.destination += file.subPath + '\\';
    });
    whole &= reader.guard([&] {
      if (const toml::node* types = table->get("types")) readFileTypes(reader, types, d, file);
    });
    if (whole) d.files.push_back(std::move(file));
  }
}

void readShortcuts(const Reader& reader, const toml::table& root, const FileNumbers& numbers,
                   Description& d) {
  // The places and names so far, the names in lower case.
  std::set<std::pair<std::string, std::string>> made;
  for (const toml::table* table : reader.tables(root, "shortcut")) {
    reader.guard([&] {
      reader.onlyKeys(*table, "shortcut.", {"name", "target", "location", "arguments"});
      PackShortcut shortcut;
      shortcut.line = lineOf(table);
      placesOf(*table, "shortcut.", shortcut.places);
      const toml::node* name = reader.need(*table, "shortcut.", "name");
      shortcut.name = reader.text(name, "shortcut.name");
      reader.guard(
          [&] { shortcut.arguments = reader.optionalText(*table, "shortcut.", "arguments"); });
      reader.guard([&] {
        if (const toml::node* location = table->get("location")) {
          const char* code = locationCode(reader.text(location, "shortcut.location"));
          if (code == nullptr)
            reader.fail("unknown-location", location, "shortcut.location",
                        "unknown location (group, desktop, send-to, start menu, favourites, "
                        "startup)");
          shortcut.location = code;
        }
      });
      if (!made.emplace(shortcut.location, lowerAnsi(shortcut.name)).second)
        reader.error("duplicate", name, "shortcut.name",
                     "a second shortcut of that name in the same place");
      shortcut.target = fileNumber(reader, numbers, reader.need(*table, "shortcut.", "target"),
                                   "shortcut.target");
      d.shortcuts.push_back(std::move(shortcut));
    });
  }
}

void readVerbs(const Reader& reader, const toml::table& table, PackExtension& extension) {
  for (const toml::table* verb : reader.tables(table, "verbs")) {
    reader.onlyKeys(*verb, "extension.verbs.", {"name", "arguments"});
    if (extension.verbs.size() == 3)
      reader.fail("too-many", verb, "extension.verbs", "more than three verbs");
    extension.verbs.push_back(
        {reader.text(reader.need(*verb, "extension.verbs.", "name"), "extension.verbs.name"),
         reader.optionalText(*verb, "extension.verbs.", "arguments")});
  }
}

void readExtensions(const Reader& reader, const toml::table& root, const FileNumbers& numbers,
                    Description& d) {
  std::set<std::pair<std::string, int32_t>> rows;  // the extensions and targets so far
  for (const toml::table* table : reader.tables(root, "extension")) {
    reader.guard([&] {
      reader.onlyKeys(
          *table, "extension.",
          {"extension", "description", "target", "icon_index", "always_show_extension", "verbs"});
      PackExtension extension;
      extension.line = lineOf(table);
      placesOf(*table, "extension.", extension.places);
      const toml::node* name = reader.need(*table, "extension.", "extension");
      extension.extension = reader.text(name, "extension.extension");
      if (extension.extension.size() < 2 || extension.extension[0] != '.')
        reader.error("extension-dot", name, "extension.extension", "not a dot and a name");
      reader.guard([&] {
        extension.description = reader.optionalText(*table, "extension.", "description");
      });
      reader.guard([&] {
        if (const toml::node* index = table->get("icon_index"))
          extension.iconIndex =
              static_cast<int32_t>(reader.integer(index, "extension.icon_index", 0, INT32_MAX));
      });
      reader.guard([&] {
        extension.alwaysShowExtension = reader.flag(*table, "extension.", "always_show_extension");
      });
      reader.guard([&] { readVerbs(reader, *table, extension); });
      extension.target = fileNumber(reader, numbers, reader.need(*table, "extension.", "target"),
                                    "extension.target");
      if (!rows.emplace(extension.extension, extension.target).second)
        reader.error("duplicate", name, "extension.extension",
                     "a second row of that extension and target");
      d.extensions.push_back(std::move(extension));
    });
  }
  if (d.extensions.size() > 32767)
    reader.error("too-many", root.get("extension"), "extension", "more than 32767 extensions");
}

void readRegistry(const Reader& reader, const toml::table& root, Description& d) {
  for (const toml::table* table : reader.tables(root, "registry")) {
    reader.onlyKeys(*table, "registry.", {"root", "key", "name", "type", "data"});
    PackRegistryValue value;
    value.line = lineOf(table);
    placesOf(*table, "registry.", value.places);
    bool whole = reader.guard([&] {
      const toml::node* rootName = reader.need(*table, "registry.", "root");
      value.rootCode = rootCode(reader.text(rootName, "registry.root"));
      if (value.rootCode < 0)
        reader.fail("unknown-root", rootName, "registry.root", "unknown root");
    });
    whole &= reader.guard(
        [&] { value.key = reader.text(reader.need(*table, "registry.", "key"), "registry.key"); });
    whole &= reader.guard([&] { value.name = reader.optionalText(*table, "registry.", "name"); });
    whole &= reader.guard([&] {
      const toml::node* type = reader.need(*table, "registry.", "type");
      value.typeCode = typeCode(reader.text(type, "registry.type"));
      if (value.typeCode < 0) reader.fail("unknown-type", type, "registry.type", "unknown type");
      const toml::node* data = reader.need(*table, "registry.", "data");
      if (value.typeCode == 0) {
        value.data = reader.text(data, "registry.data");
      } else {
        // A number's data, of 32 bits; three-byte binary data, 0 to 16777215.
        const bool binary = value.typeCode == 2;
        value.data = std::to_string(reader.integer(data, "registry.data", binary ? 0 : INT32_MIN,
                                                   binary ? 0xFFFFFF : INT32_MAX));
        value.quoted = false;
      }
    });
    if (whole) d.registry.push_back(std::move(value));
  }
}

}  // namespace

DescriptionRead readDescription(const fs::path& path) {
  DescriptionFindings findings(path.string());
  const Reader reader(path, findings);
  DescriptionRead read;
  std::error_code error;
  if (fs::file_size(path, error) > kMaxDescriptionSize && !error) {
    findings.error(
        "too-large", 0, "description",
        "larger than " + std::to_string(kMaxDescriptionSize >> 20) + " MiB; it is not read");
    read.findings = std::move(findings.list);
    return read;
  }
  toml::table root;
  try {
    root = toml::parse_file(path.string());
  } catch (const toml::parse_error& parse) {
    findings.error("toml-syntax", static_cast<int>(parse.source().begin.line), "description",
                   std::string(parse.description()));
    read.findings = std::move(findings.list);
    return read;
  }
  reader.onlyKeys(root, "",
                  {"program", "install_types", "file", "shortcut", "extension", "registry"});
  Description& d = read.description;
  reader.guard([&] { readProgram(reader, root, d); });
  reader.guard([&] { readInstallTypes(reader, root, d); });
  FileNumbers numbers;
  reader.guard([&] { readFiles(reader, root, d, numbers); });
  reader.guard([&] { readShortcuts(reader, root, numbers, d); });
  reader.guard([&] { readExtensions(reader, root, numbers, d); });
  reader.guard([&] { readRegistry(reader, root, d); });
  applyRules(d, findings);
  read.findings = std::move(findings.list);
  std::stable_sort(read.findings.begin(), read.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return read;
}

}  // namespace vlq::pack
