// Setup.f as the install run reads it, each record with the destination rule, and its data file.

#include <filesystem>
#include <string>

#include "Pack/check/PackageCheck.h"
#include "Pack/check/TextChecks.h"

namespace vlq::pack {

namespace {

constexpr const char* kList = "Setup.f";
const char* const kRecordFields[] = {"FileNumber", "FileName", "FileDestination", "FileKind"};

// Hears the records the file list reader gives and the ones it passes over.
class FileListListener : public RecordListener {
 public:
  explicit FileListListener(PackageCheck& check) : check_(check) {}
  void recordGiven(int line, int lastLine) override {
    check_.checkRecordStart(kList, kRecordFields[0], line, lastLine, previous_);
    check_.fileLines.push_back(line);
  }
  void recordLeftOut(int line, int lastLine, int field, int fieldLine,
                     const std::string& why) override {
    check_.checkRecordStart(kList, kRecordFields[0], line, lastLine, previous_);
    check_.error("bad-number", kList, fieldLine, kRecordFields[field],
                 why +
                     "; setup passes the record over (a record with a field too few or too "
                     "many shifts the ones after it)");
  }
  void recordCutShort(int line, int fields) override {
    check_.cutShort(kList, line, kRecordFields[fields], fields, 4, "setup passes the record over");
  }

 private:
  PackageCheck& check_;
  RecordSpan previous_;
};

// The destination rule asked with placeholder folders: nullopt for an unknown code.
bool codeKnown(const std::string& destination) {
  return destinationOf(destination, "c:\\p\\", "c:\\s\\", "c:\\w\\", [] { return "c:\\f"; })
      .has_value();
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void checkDestination(PackageCheck& check, int line, const FileEntry& entry) {
  const std::string& destination = entry.FileDestination;
  if (!codeKnown(destination)) {
    const bool otherCase = codeKnown(lower(destination.substr(0, 2)));
    const std::string what =
        otherCase ? "destination code of the wrong case" : "unknown destination code";
    check.error(otherCase ? "code-case" : "unknown-destination", kList, line, "FileDestination",
                what + " \"" + destination.substr(0, 2) +
                    "\" (p\\, s\\, w\\, f\\, r\\); setup stops with its Setup.f message, after "
                    "the earlier files are installed");
    return;
  }
  const std::string sub = destination.substr(2);
  if (sub.empty()) return;
  if (sub.back() != '\\')
    check.error("sub-path-backslash", kList, line, "FileDestination",
                "the sub-path \"" + sub + "\" has no final backslash; setup installs \"" + sub +
                    entry.FileName + "\" into the folder above");
  if (const auto problem = subPathProblem(sub))
    check.error("sub-path-outside", kList, line, "FileDestination",
                "the sub-path \"" + sub + "\" " + *problem +
                    "; setup joins it to the destination folder as it stands, outside it");
}

}  // namespace

void checkFileList(PackageCheck& check) {
  const auto bytes =
      check.readList(kList, 6, check.settings.FileCount, "setup cannot read its file list");
  if (!bytes) return;
  FileListListener listener(check);
  check.files = readFileList(*bytes, &listener);
  check.checkCount(kList, 6, check.settings.FileCount, check.files.size(),
                   "setup copies no file and makes no shortcut or extension");

  for (std::size_t i = 0; i < check.files.size(); ++i) {
    const FileEntry& entry = check.files[i];
    const int line = check.fileLines[i];
    if (!check.firstOfNumber.emplace(entry.FileNumber, i).second)
      check.error("number-twice", kList, line, "FileNumber",
                  std::to_string(entry.FileNumber) +
                      " is used twice; setup copies the same data file for both records, and "
                      "shortcuts and extensions find the first");
    if (const auto problem = windowsNameProblem(entry.FileName))
      check.error("windows-name", kList, line, "FileName",
                  *problem + "; setup's copy of the file fails");
    check.checkText(kList, line, "FileName", entry.FileName);
    checkDestination(check, line, entry);
    if (!check.installedByAnyType(entry.FileKind))
      check.warning("never-installed", kList, line, "FileKind",
                    std::to_string(entry.FileKind) +
                        " is accepted by no install type the package offers; setup never "
                        "installs the file");
    const std::string data = dataFileName(entry.FileNumber);
    if (!std::filesystem::is_regular_file(check.dir / data))
      check.error("missing-file", kList, line, "FileNumber",
                  "its data file \"" + data + "\" is missing; setup installs nothing for it");
  }
}

}  // namespace vlq::pack
