// Setup.l, setup.es and setup.r: their records, the files they name, their codes and data.

#include <iterator>
#include <string>
#include <vector>

#include "Pack/check/ListListener.h"
#include "Pack/check/PackageCheck.h"
#include "Pack/check/TextChecks.h"
#include "Package/ExtensionList.h"
#include "Package/PackageCodes.h"
#include "Package/RegistryAdditions.h"
#include "Package/ShortcutList.h"
#include "Package/TextOrNumber.h"
#include "platform/Errors.h"

namespace vlq::pack {

namespace {

// A target of a shortcut or an extension: a file of the list that some install type installs.
void checkTarget(PackageCheck& check, const std::string& file, int line, const char* field,
                 const PackageField& target, const char* what) {
  // The stages find a target as a number, bare or quoted.
  const FileEntry* entry = check.fileOfNumber(target.numericValue());
  if (entry == nullptr)
    check.error("unknown-target", file, line, field,
                "\"" + target.text + "\" names no file of Setup.f; setup makes no " + what);
  else if (!check.installedByAnyType(entry->FileKind))
    check.warning("never-installed", file, line, field,
                  "names file " + target.text +
                      ", which no offered install type installs; setup makes no " + what);
}

const char* noLeftOut(std::size_t) {
  return "";
}

// Whether a location code is one of the group's (empty) and the special folders', and whether it
// is one of them in another case.
std::pair<bool, bool> locationKnown(const std::string& code) {
  bool known = code.empty(), otherCase = false;
  for (const ShortcutLocation& location : kShortcutLocations) {
    known = known || code == location.code;
    otherCase = otherCase || (code.size() == 1 && (code[0] | 0x20) == location.code[0]);
  }
  return {known, otherCase};
}

void checkShortcutList(PackageCheck& check) {
  const auto name = [](std::size_t column) { return kShortcutFields[column].name; };
  const auto bytes = check.readList(kShortcutList, "setup makes no shortcut");
  if (!bytes) return;
  ListListener listener(check, kShortcutList, {"", noLeftOut, "setup passes the record over"});
  const std::vector<ShortcutRecord> records = readShortcutList(*bytes, &listener);
  check.checkCount(kShortcutList, records.size(), "setup leaves them all out");
  const char* file = kShortcutList.file;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ShortcutRecord& r = records[i];
    const auto [line, lastLine] = listener.records[i];
    checkTarget(check, file, line, name(shortcutcol::Target), r.target, "shortcut");
    if (const auto problem = windowsNameProblem(r.name.text))
      check.error("windows-name", file, line, name(shortcutcol::Name),
                  *problem + "; setup logs the shortcut but cannot make it");
    check.checkText(file, line, name(shortcutcol::Name), r.name.text);
    const std::string& code = r.location.text;
    const auto [known, otherCase] = locationKnown(code);
    if (!known)
      check.error(
          otherCase ? "code-case" : "unknown-location", file, lastLine, name(shortcutcol::Location),
          std::string(otherCase ? "location code of the wrong case" : "unknown location code") +
              " \"" + code + "\" (empty, " + codeListText(kShortcutLocations) +
              "); setup stops with its Setup.l message, after the files are installed");
  }
}

void checkExtensionList(PackageCheck& check) {
  const auto name = [](std::size_t column) { return kExtensionFields[column].name; };
  const auto bytes = check.readList(kExtensionList, "setup offers an empty extension page");
  if (!bytes) return;
  ListListener listener(
      check, kExtensionList,
      {"", noLeftOut, "setup keeps the fields it has and leaves the others empty", true});
  const auto records = readExtensionRecords(*bytes, &listener);
  check.checkCount(kExtensionList, records.size(), "setup leaves them all out");
  const char* file = kExtensionList.file;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ExtensionRow& r = records[i];
    const int line = listener.records[i].first;
    checkTarget(check, file, line, name(extcol::Target), PackageField::ofText(r[extcol::Target]),
                "association");
    if (!r[extcol::Name].starts_with("."))
      check.error("extension-dot", file, line, name(extcol::Name),
                  "\"" + r[extcol::Name] +
                      "\" does not begin with a dot; setup writes keys named from it that no "
                      "file extension uses");
    check.checkText(file, line, name(extcol::TypeDescription), r[extcol::TypeDescription]);
  }
}

void checkRegistryList(PackageCheck& check) {
  const auto bytes = check.readList(kRegistryList, "setup writes no value");
  if (!bytes) return;
  ListListener listener(
      check, kRegistryList,
      {"setup writes nothing of the record",
       [](std::size_t field) { return field == regcol::Root ? "unknown-root" : "unknown-type"; },
       "setup writes nothing of it"});
  const auto additions = readRegistryAdditions(*bytes, &listener);
  check.checkCount(kRegistryList, additions.size() + listener.leftOut, "setup leaves them all out");
  for (std::size_t i = 0; i < additions.size(); ++i) {
    const RegistryAddition& addition = additions[i];
    if (addition.type == regtype::Sz) continue;
    try {
      TextOrNumber(addition.data).asInt32();
    } catch (const ConversionError&) {
      check.error("bad-number", kRegistryList.file, listener.records[i].first,
                  kRegistryFields[regcol::Data].name,
                  "\"" + addition.data +
                      "\" does not read as the type's number; setup makes the key but writes no "
                      "value");
    }
  }
}

}  // namespace

// Has to run after checkFileList: while firstOfNumber is empty, each target is reported as naming
// no file. The same holds for checkExtensions.
void checkShortcuts(PackageCheck& check) {
  checkShortcutList(check);
}
void checkExtensions(PackageCheck& check) {
  checkExtensionList(check);
}
// Uses the settings but not the file list, so it depends only on checkSettings having run.
void checkRegistry(PackageCheck& check) {
  checkRegistryList(check);
}

}  // namespace vlq::pack
