// Setup.f as the install run reads it, each record with the destination rule, and its data file.

#include <filesystem>
#include <string>
#include <unordered_set>

#include "Pack/check/ListListener.h"
#include "Pack/check/PackageCheck.h"
#include "Pack/check/TextChecks.h"
#include "Package/PackageCodes.h"

namespace vlq::pack {

namespace {

constexpr const char* kList = kFileList.file;

const char* name(std::size_t column) {
  return kFileFields[column].name;
}

// The destination rule asked with placeholder folders: nullopt for an unknown code.
bool codeKnown(const std::string& destination) {
  return destinationOf(destination, "c:\\p\\", "c:\\s\\", "c:\\w\\", [] { return "c:\\f"; })
      .has_value();
}

std::string lower(std::string text) {
  // Changes only ASCII capitals, so the result does not depend on the locale.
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
    check.error(otherCase ? "code-case" : "unknown-destination", kList, line,
                name(filecol::Destination),
                what + " \"" + destination.substr(0, 2) + "\" (" + codeListText(kDestinationCodes) +
                    "); setup stops with its Setup.f message, after "
                    "the earlier files are installed");
    return;
  }
  const std::string sub = destination.substr(2);
  if (sub.empty()) return;
  if (sub.back() != '\\')
    check.error("sub-path-backslash", kList, line, name(filecol::Destination),
                "the sub-path \"" + sub + "\" has no final backslash; setup installs \"" + sub +
                    entry.FileName + "\" into the folder above");
  if (const auto problem = subPathProblem(sub))
    check.error("sub-path-outside", kList, line, name(filecol::Destination),
                "the sub-path \"" + sub + "\" " + *problem +
                    "; setup joins it to the destination folder as it stands, outside it");
}

// A data file that no record names, as a package rebuilt without one of its files would hold.
void checkUnnamedDataFiles(PackageCheck& check) {
  std::unordered_set<std::string> named;
  for (const FileEntry& entry : check.files) named.insert(dataFileName(entry.FileNumber));
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(check.dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("file") && name.ends_with(".setup") && !named.contains(name))
      check.warning("unnamed-data-file", name, 0, "data file",
                    "no record of Setup.f names it; setup never installs it");
  }
}

}  // namespace

void checkFileList(PackageCheck& check) {
  const auto bytes = check.readList(kFileList, "setup cannot read its file list");
  if (!bytes) return;
  ListListener listener(check, kFileList,
                        {"setup passes the record over (a record with a field too few or too many "
                         "shifts the ones after it)",
                         [](std::size_t) { return "bad-number"; }, "setup passes the record over"});
  check.files = readFileList(*bytes, &listener);
  for (const RecordSpan& record : listener.records) check.fileLines.push_back(record.first);
  check.checkCount(kFileList, check.files.size(),
                   "setup copies no file and makes no shortcut or extension");

  for (std::size_t i = 0; i < check.files.size(); ++i) {
    const FileEntry& entry = check.files[i];
    const int line = check.fileLines[i];
    if (!check.firstOfNumber.emplace(entry.FileNumber, i).second)
      check.error("number-twice", kList, line, name(filecol::Number),
                  std::to_string(entry.FileNumber) +
                      " is used twice; setup copies the same data file for both records, and "
                      "shortcuts and extensions find the first");
    if (const auto problem = windowsNameProblem(entry.FileName))
      check.error("windows-name", kList, line, name(filecol::Name),
                  *problem + "; setup's copy of the file fails");
    check.checkText(kList, line, name(filecol::Name), entry.FileName);
    checkDestination(check, line, entry);
    if (!check.installedByAnyType(entry.FileKind))
      check.warning("never-installed", kList, line, name(filecol::Kind),
                    std::to_string(entry.FileKind) +
                        " is accepted by no install type the package offers; setup never "
                        "installs the file");
    const std::string data = dataFileName(entry.FileNumber);
    if (!std::filesystem::is_regular_file(check.dir / data))
      check.error("missing-file", kList, line, name(filecol::Number),
                  "its data file \"" + data + "\" is missing; setup installs nothing for it");
  }
  checkUnnamedDataFiles(check);
}

}  // namespace vlq::pack
