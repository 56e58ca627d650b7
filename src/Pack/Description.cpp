#include "Pack/Description.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "Pack/CodeNames.h"
#include "platform/Ansi.h"
#include "platform/PictureFile.h"

namespace vlq::pack {

namespace {

// The reading of one description: the errors name its file and the line of the value.
class Reader {
 public:
  explicit Reader(std::filesystem::path path) : path_(std::move(path)) {}

  [[noreturn]] void fail(const toml::node* node, const std::string& field,
                         const std::string& what) const {
    std::ostringstream message;
    message << path_.string() << ':';
    if (node != nullptr) message << node->source().begin.line << ':';
    message << field << ": " << what;
    throw DescriptionError(message.str());
  }

  // Fails on a key that the table does not take, so that a misspelt name is never ignored.
  void onlyKeys(const toml::table& table, const std::string& where,
                std::initializer_list<const char*> keys) const {
    for (const auto& [key, node] : table)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key.str() == k; }))
        fail(&node, where + std::string(key.str()), "unknown name");
  }

  const toml::node* need(const toml::table& table, const std::string& where,
                         const char* key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) fail(&table, where + key, "missing");
    return node;
  }

  // A text value of a package field, in code page 1252: a field's text is written in double
  // quotes on one line, so it holds neither a double quote nor a line end.
  std::string text(const toml::node* node, const std::string& field) const {
    const auto* value = node->as_string();
    if (value == nullptr) fail(node, field, "not a text");
    if (value->get().find_first_of("\"\r\n") != std::string::npos)
      fail(node, field, "a double quote or a line end, which a package field cannot hold");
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
    if (!converted) fail(node, field, "a character outside code page 1252");
    return *converted;
  }

  std::string optionalText(const toml::table& table, const std::string& where,
                           const char* key) const {
    const toml::node* node = table.get(key);
    return node == nullptr ? std::string() : text(node, where + key);
  }

  int64_t integer(const toml::node* node, const std::string& field, int64_t low,
                  int64_t high) const {
    const auto* value = node->as_integer();
    if (value == nullptr) fail(node, field, "not a whole number");
    if (value->get() < low || value->get() > high)
      fail(node, field, "outside " + std::to_string(low) + " to " + std::to_string(high));
    return value->get();
  }

  bool flag(const toml::table& table, const std::string& field, const char* key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return false;
    const auto* value = node->as_boolean();
    if (value == nullptr) fail(node, field + key, "not true or false");
    return value->get();
  }

  // A source file named relative to the description; it must exist.
  std::filesystem::path source(const toml::node* node, const std::string& field) const {
    const auto* value = node->as_string();
    if (value == nullptr) fail(node, field, "not a path");
    const std::filesystem::path path = path_.parent_path() / value->get();
    if (!std::filesystem::is_regular_file(path)) fail(node, field, "no file " + path.string());
    return path;
  }

  std::string hostFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A page text: inline (text = "...") or a UTF-8 file (file = "...").
  void pageText(const toml::table& program, const char* key, bool& present,
                std::string& out) const {
    const toml::node* node = program.get(key);
    if (node == nullptr) return;
    const std::string field = std::string("program.") + key;
    const auto* table = node->as_table();
    if (table == nullptr) fail(node, field, "not a table { text = ... } or { file = ... }");
    onlyKeys(*table, field + ".", {"text", "file"});
    present = true;
    if (const toml::node* inline_ = table->get("text")) {
      const auto* value = inline_->as_string();
      if (value == nullptr) fail(inline_, field + ".text", "not a text");
      out = ansi(inline_, field + ".text", value->get());
    } else {
      const toml::node* file = need(*table, field + ".", "file");
      out = ansi(file, field + ".file", hostFile(source(file, field + ".file")));
    }
  }

  std::vector<const toml::table*> tables(const toml::table& root, const char* key) const {
    std::vector<const toml::table*> out;
    const toml::node* node = root.get(key);
    if (node == nullptr) return out;
    const auto* array = node->as_array();
    if (array == nullptr) fail(node, key, "not a list of tables [[" + std::string(key) + "]]");
    for (const toml::node& element : *array) {
      if (element.as_table() == nullptr) fail(&element, key, "not a table");
      out.push_back(element.as_table());
    }
    return out;
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The FileKind of a set of install types, bit 0 the first, bit 1 the second, bit 2 the third: the
// kinds 0 to 6 number the sets 1 to 7 (0 the first only, 2 the first and second, 6 all three).
int16_t kindOf(unsigned types) {
  return static_cast<int16_t>(types - 1);
}

// The files' numbers by their names as written, so that shortcuts and extensions find their targets
// in logarithmic time.
using FileNumbers = std::map<std::string, int32_t>;

int32_t fileNumber(const Reader& reader, const FileNumbers& numbers, const toml::node* node,
                   const std::string& field) {
  const std::string name = reader.text(node, field);
  const auto found = numbers.find(name);
  if (found == numbers.end())
    reader.fail(node, field, "no file named \"" + ansiToUtf8(name) + "\"");
  return found->second;
}

void readProgram(const Reader& reader, const toml::table& root, Description& d) {
  const toml::node* node = reader.need(root, "", "program");
  const auto* program = node->as_table();
  if (program == nullptr) reader.fail(node, "program", "not a table");
  reader.onlyKeys(*program, "program.",
                  {"name", "version", "folder", "group", "backdrop", "description", "contract",
                   "picture", "restart", "uninstaller"});
  d.programName = reader.text(reader.need(*program, "program.", "name"), "program.name");
  d.programVersion = reader.optionalText(*program, "program.", "version");
  d.defaultFolder = reader.text(reader.need(*program, "program.", "folder"), "program.folder");
  d.defaultGroup = reader.optionalText(*program, "program.", "group");
  if (const toml::node* backdrop = program->get("backdrop"))
    d.backdropScheme = static_cast<int16_t>(reader.integer(backdrop, "program.backdrop", 0, 6));
  reader.pageText(*program, "description", d.hasDescription, d.descriptionText);
  reader.pageText(*program, "contract", d.hasContract, d.contractText);
  if (const toml::node* picture = program->get("picture")) {
    d.picture = reader.source(picture, "program.picture");
    // The picture as the image box reads it: a whole BMP.
    if (pictureKind(reader.hostFile(d.picture)) != PictureKind::Bitmap)
      reader.fail(picture, "program.picture", "not a whole BMP picture");
  }
  d.offerRestart = reader.flag(*program, "program.", "restart");
  if (const toml::node* uninstaller = program->get("uninstaller"))
    d.uninstaller = reader.source(uninstaller, "program.uninstaller");
}

void readInstallTypes(const Reader& reader, const toml::table& root, Description& d) {
  const toml::node* node = root.get("install_types");
  if (node == nullptr) return;
  const auto* array = node->as_array();
  if (array == nullptr || array->size() > 3)
    reader.fail(node, "install_types", "not a list of at most three captions");
  for (const toml::node& caption : *array) {
    d.installTypes.push_back(reader.text(&caption, "install_types"));
    if (std::count(d.installTypes.begin(), d.installTypes.end(), d.installTypes.back()) > 1)
      reader.fail(&caption, "install_types", "a second install type of the same caption");
  }
}

void readFiles(const Reader& reader, const toml::table& root, Description& d) {
  // The names so far, in lower case: a second file of a name is found in logarithmic time.
  std::set<std::string> names;
  for (const toml::table* table : reader.tables(root, "file")) {
    reader.onlyKeys(*table, "file.", {"name", "source", "destination", "path", "types"});
    PackFile file;
    file.number = static_cast<int32_t>(d.files.size());
    const toml::node* name = reader.need(*table, "file.", "name");
    file.name = reader.text(name, "file.name");
    if (!names.insert(lowerAnsi(file.name)).second)
      reader.fail(name, "file.name", "a second file named \"" + ansiToUtf8(file.name) + "\"");
    file.source = reader.source(reader.need(*table, "file.", "source"), "file.source");
    const toml::node* destination = reader.need(*table, "file.", "destination");
    const std::string where = reader.text(destination, "file.destination");
    const char* code = destinationCode(where);
    if (code == nullptr) reader.fail(destination, "file.destination", "unknown destination");
    file.destination = code;
    const toml::node* path = table->get("path");
    const std::string subPath = path == nullptr ? "" : reader.text(path, "file.path");
    // The sub-path stays inside its destination: no drive, no climbing level.
    if (subPath.find(':') != std::string::npos ||
        ('\\' + subPath + '\\').find("\\..\\") != std::string::npos)
      reader.fail(path, "file.path", "a drive or a \"..\" level, which leaves the destination");
    if (!subPath.empty()) file.destination += subPath + (subPath.back() == '\\' ? "" : "\\");
    if (const toml::node* types = table->get("types")) {
      const auto* array = types->as_array();
      if (array == nullptr) reader.fail(types, "file.types", "not a list of install types");
      unsigned set = 0;
      for (const toml::node& type : *array) {
        const std::string caption = reader.text(&type, "file.types");
        const auto found = std::find(d.installTypes.begin(), d.installTypes.end(), caption);
        if (found == d.installTypes.end())
          reader.fail(&type, "file.types", "unknown install type \"" + ansiToUtf8(caption) + "\"");
        set |= 1u << (found - d.installTypes.begin());
      }
      if (set == 0) reader.fail(types, "file.types", "no install type");
      file.kind = kindOf(set);
    }
    d.files.push_back(std::move(file));
  }
}

void readShortcuts(const Reader& reader, const toml::table& root, const FileNumbers& numbers,
                   Description& d) {
  // The places and names so far, the names in lower case.
  std::set<std::pair<std::string, std::string>> made;
  for (const toml::table* table : reader.tables(root, "shortcut")) {
    reader.onlyKeys(*table, "shortcut.", {"name", "target", "location", "arguments"});
    PackShortcut shortcut;
    const toml::node* name = reader.need(*table, "shortcut.", "name");
    shortcut.name = reader.text(name, "shortcut.name");
    shortcut.target =
        fileNumber(reader, numbers, reader.need(*table, "shortcut.", "target"), "shortcut.target");
    shortcut.arguments = reader.optionalText(*table, "shortcut.", "arguments");
    if (const toml::node* location = table->get("location")) {
      const char* code = locationCode(reader.text(location, "shortcut.location"));
      if (code == nullptr) reader.fail(location, "shortcut.location", "unknown location");
      shortcut.location = code;
    }
    if (!made.emplace(shortcut.location, lowerAnsi(shortcut.name)).second)
      reader.fail(name, "shortcut.name", "a second shortcut of that name in the same place");
    d.shortcuts.push_back(std::move(shortcut));
  }
}

void readExtensions(const Reader& reader, const toml::table& root, const FileNumbers& numbers,
                    Description& d) {
  std::set<std::pair<std::string, int32_t>> rows;  // the extensions and targets so far
  for (const toml::table* table : reader.tables(root, "extension")) {
    reader.onlyKeys(
        *table, "extension.",
        {"extension", "description", "target", "icon_index", "always_show_extension", "verbs"});
    PackExtension extension;
    const toml::node* name = reader.need(*table, "extension.", "extension");
    extension.extension = reader.text(name, "extension.extension");
    if (extension.extension.size() < 2 || extension.extension[0] != '.')
      reader.fail(name, "extension.extension", "not a dot and a name");
    extension.description = reader.optionalText(*table, "extension.", "description");
    extension.target = fileNumber(reader, numbers, reader.need(*table, "extension.", "target"),
                                  "extension.target");
    if (const toml::node* index = table->get("icon_index"))
      extension.iconIndex =
          static_cast<int32_t>(reader.integer(index, "extension.icon_index", 0, INT32_MAX));
    extension.alwaysShowExtension = reader.flag(*table, "extension.", "always_show_extension");
    for (const toml::table* verb : reader.tables(*table, "verbs")) {
      reader.onlyKeys(*verb, "extension.verbs.", {"name", "arguments"});
      if (extension.verbs.size() == 3)
        reader.fail(verb, "extension.verbs", "more than three verbs");
      extension.verbs.push_back(
          {reader.text(reader.need(*verb, "extension.verbs.", "name"), "extension.verbs.name"),
           reader.optionalText(*verb, "extension.verbs.", "arguments")});
    }
    if (!rows.emplace(extension.extension, extension.target).second)
      reader.fail(name, "extension.extension", "a second row of that extension and target");
    d.extensions.push_back(std::move(extension));
  }
  if (d.extensions.size() > 32767) reader.fail(&root, "extension", "more than 32767 extensions");
}

void readRegistry(const Reader& reader, const toml::table& root, Description& d) {
  for (const toml::table* table : reader.tables(root, "registry")) {
    reader.onlyKeys(*table, "registry.", {"root", "key", "name", "type", "data"});
    PackRegistryValue value;
    const toml::node* rootName = reader.need(*table, "registry.", "root");
    value.rootCode = rootCode(reader.text(rootName, "registry.root"));
    if (value.rootCode < 0) reader.fail(rootName, "registry.root", "unknown root");
    value.key = reader.text(reader.need(*table, "registry.", "key"), "registry.key");
    value.name = reader.optionalText(*table, "registry.", "name");
    const toml::node* type = reader.need(*table, "registry.", "type");
    value.typeCode = typeCode(reader.text(type, "registry.type"));
    if (value.typeCode < 0) reader.fail(type, "registry.type", "unknown type");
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
    d.registry.push_back(std::move(value));
  }
}

}  // namespace

Description readDescription(const std::filesystem::path& path) {
  const Reader reader(path);
  toml::table root;
  try {
    root = toml::parse_file(path.string());
  } catch (const toml::parse_error& error) {
    throw DescriptionError(path.string() + ':' + std::to_string(error.source().begin.line) + ": " +
                           std::string(error.description()));
  }
  reader.onlyKeys(root, "",
                  {"program", "install_types", "file", "shortcut", "extension", "registry"});
  Description d;
  readProgram(reader, root, d);
  readInstallTypes(reader, root, d);
  readFiles(reader, root, d);
  FileNumbers numbers;
  for (const PackFile& file : d.files) numbers.emplace(file.name, file.number);
  readShortcuts(reader, root, numbers, d);
  readExtensions(reader, root, numbers, d);
  readRegistry(reader, root, d);
  return d;
}

}  // namespace vlq::pack
