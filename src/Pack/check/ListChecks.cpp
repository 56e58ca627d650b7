// Setup.l, setup.es and setup.r: their records, the files they name, their codes and data.

#include <iterator>
#include <string>
#include <vector>

#include "Pack/check/PackageCheck.h"
#include "Pack/check/TextChecks.h"
#include "Package/ExtensionList.h"
#include "Package/RegistryAdditions.h"
#include "Package/ShortcutList.h"
#include "Package/TextOrNumber.h"
#include "platform/Errors.h"

namespace vlq::pack {

namespace {

// Hears the lines of the records of Setup.l and of a record cut short, which setup passes over.
class ShortcutListener : public RecordListener {
 public:
  ShortcutListener(PackageCheck& check, const char* const* names) : check_(check), names_(names) {}
  void recordGiven(int line, int lastLine) override {
    check_.checkRecordStart("Setup.l", names_[0], line, lastLine, previous_);
    lines.push_back({line, lastLine});
  }
  void recordCutShort(int line, int fields) override {
    check_.cutShort("Setup.l", line, names_[fields], fields, 4, "setup passes the record over");
  }
  std::vector<RecordSpan> lines;  // of each record given

 private:
  PackageCheck& check_;
  const char* const* names_;
  RecordSpan previous_;
};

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

void checkShortcutList(PackageCheck& check) {
  static const char* const names[] = {"ShortcutTarget", "ShortcutName", "ShortcutArguments",
                                      "ShortcutLocation"};
  const auto bytes =
      check.readList("Setup.l", 8, check.settings.ShortcutCount, "setup makes no shortcut");
  if (!bytes) return;
  ShortcutListener listener(check, names);
  const std::vector<ShortcutRecord> records = readShortcutList(*bytes, &listener);
  check.checkCount("Setup.l", 8, check.settings.ShortcutCount, records.size(),
                   "setup leaves them all out");
  static const char* const locations[] = {"", "a", "d", "p", "e", "s"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ShortcutRecord& r = records[i];
    const auto [line, lastLine] = listener.lines[i];
    checkTarget(check, "Setup.l", line, names[0], r.target, "shortcut");
    if (const auto problem = windowsNameProblem(r.name.text))
      check.error("windows-name", "Setup.l", line, names[1],
                  *problem + "; setup logs the shortcut but cannot make it");
    check.checkText("Setup.l", line, names[1], r.name.text);
    const std::string& code = r.location.text;
    bool known = false, otherCase = false;
    for (const char* location : locations) {
      known = known || code == location;
      otherCase = otherCase || (code.size() == 1 && (code[0] | 0x20) == location[0]);
    }
    if (!known)
      check.error(
          otherCase ? "code-case" : "unknown-location", "Setup.l", lastLine, names[3],
          std::string(otherCase ? "location code of the wrong case" : "unknown location code") +
              " \"" + code +
              "\" (empty, a, d, p, e, s); setup stops with its Setup.l message, after "
              "the files are installed");
  }
}

// Hears the lines of the records of setup.es and of a record cut short, which setup keeps.
class ExtensionListener : public RecordListener {
 public:
  ExtensionListener(PackageCheck& check, const char* const* names) : check_(check), names_(names) {}
  void recordGiven(int line, int lastLine) override {
    check_.checkRecordStart("setup.es", names_[0], line, lastLine, previous_);
    lines.push_back(line);
  }
  void recordCutShort(int line, int fields) override {
    check_.checkRecordStart("setup.es", names_[0], line, line, previous_);
    lines.push_back(line);
    check_.cutShort("setup.es", line, names_[fields], fields, extcol::Count,
                    "setup keeps the fields it has and leaves the others empty");
  }
  std::vector<int> lines;

 private:
  PackageCheck& check_;
  const char* const* names_;
  RecordSpan previous_;
};

void checkExtensionList(PackageCheck& check) {
  static const char* const names[] = {"Target",         "Extension", "TypeDescription", "IconIndex",
                                      "ShowExtension",  "Verb1",     "Verb1Arguments",  "Verb2",
                                      "Verb2Arguments", "Verb3",     "Verb3Arguments"};
  static_assert(std::size(names) == extcol::Count);
  const auto bytes = check.readList("setup.es", 13, check.settings.ExtensionCount,
                                    "setup offers an empty extension page");
  if (!bytes) return;
  ExtensionListener listener(check, names);
  const auto records = readExtensionRecords(*bytes, &listener);
  check.checkCount("setup.es", 13, check.settings.ExtensionCount, records.size(),
                   "setup leaves them all out");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ExtensionRow& r = records[i];
    const int line = listener.lines[i];
    checkTarget(check, "setup.es", line, names[extcol::Target],
                PackageField::ofText(r[extcol::Target]), "association");
    if (!r[extcol::Name].starts_with("."))
      check.error("extension-dot", "setup.es", line, names[extcol::Name],
                  "\"" + r[extcol::Name] +
                      "\" does not begin with a dot; setup writes keys named from it that no "
                      "file extension uses");
    check.checkText("setup.es", line, names[extcol::TypeDescription], r[extcol::TypeDescription]);
  }
}

// Hears the records of setup.r the registry stage writes and those it leaves out.
class RegistryListener : public RecordListener {
 public:
  explicit RegistryListener(PackageCheck& check) : check_(check) {}
  void recordGiven(int line, int lastLine) override {
    check_.checkRecordStart("setup.r", "RootCode", line, lastLine, previous_);
    lines.push_back(line);
  }
  void recordLeftOut(int line, int lastLine, int field, int fieldLine,
                     const std::string& why) override {
    check_.checkRecordStart("setup.r", "RootCode", line, lastLine, previous_);
    check_.error(field == 0 ? "unknown-root" : "unknown-type", "setup.r", fieldLine,
                 field == 0 ? "RootCode" : "TypeCode",
                 why + "; setup writes nothing of the record");
    ++leftOut;
  }
  void recordCutShort(int line, int fields) override {
    static const char* const names[] = {"RootCode", "KeyPath", "ValueName", "ValueData",
                                        "TypeCode"};
    check_.cutShort("setup.r", line, names[fields], fields, 5, "setup writes nothing of it");
  }
  std::vector<int> lines;
  std::size_t leftOut = 0;

 private:
  PackageCheck& check_;
  RecordSpan previous_;
};

void checkRegistryList(PackageCheck& check) {
  const auto bytes =
      check.readList("setup.r", 7, check.settings.RegistryEntryCount, "setup writes no value");
  if (!bytes) return;
  RegistryListener listener(check);
  const auto additions = readRegistryAdditions(*bytes, &listener);
  check.checkCount("setup.r", 7, check.settings.RegistryEntryCount,
                   additions.size() + listener.leftOut, "setup leaves them all out");
  for (std::size_t i = 0; i < additions.size(); ++i) {
    const RegistryAddition& addition = additions[i];
    if (addition.type == regtype::Sz) continue;
    try {
      TextOrNumber(addition.data).asInt32();
    } catch (const ConversionError&) {
      check.error("bad-number", "setup.r", listener.lines[i], "ValueData",
                  "\"" + addition.data +
                      "\" does not read as the type's number; setup makes the key but writes no "
                      "value");
    }
  }
}

}  // namespace

void checkShortcuts(PackageCheck& check) {
  checkShortcutList(check);
}
void checkExtensions(PackageCheck& check) {
  checkExtensionList(check);
}
void checkRegistry(PackageCheck& check) {
  checkRegistryList(check);
}

}  // namespace vlq::pack
