#include "Pack/check/CheckPackage.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <utility>

#include "Pack/HostFile.h"
#include "Pack/check/PackageCheck.h"
#include "Pack/check/TextChecks.h"
#include "platform/Errors.h"

namespace vlq::pack {

std::optional<std::string> PackageCheck::read(const std::string& name) const {
  try {
    return readHostFile(dir / name);
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::optional<std::string> PackageCheck::readStart(const std::string& name,
                                                   std::size_t count) const {
  std::ifstream in(dir / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void PackageCheck::error(const char* id, const std::string& file, int line,
                         const std::string& field, std::string text) {
  findings.push_back({file, line, field, Severity::Error, std::move(text), id, ""});
}

void PackageCheck::warning(const char* id, const std::string& file, int line,
                           const std::string& field, std::string text) {
  findings.push_back({file, line, field, Severity::Warning, std::move(text), id, ""});
}

void PackageCheck::note(const char* id, const std::string& file, int line, const std::string& field,
                        std::string text) {
  findings.push_back({file, line, field, Severity::Note, std::move(text), id, ""});
}

int PackageCheck::offeredInstallTypes() const {
  // Without the page the first type applies.
  return std::max(1, vlq::offeredInstallTypes(settings.InstallTypeCount));
}

bool PackageCheck::installedByAnyType(int16_t fileKind) const {
  for (int i = 0; i < offeredInstallTypes(); ++i)
    if (kindAccepted(fileKind, kInstallTypeKinds[i].kinds)) return true;
  return false;
}

const FileEntry* PackageCheck::fileOfNumber(const std::optional<double>& number) const {
  // No record has a number that is not a whole 32-bit one.
  if (!number || !(*number >= INT32_MIN && *number <= INT32_MAX)) return nullptr;
  // The range test above keeps this cast defined; NaN fails both of its comparisons and so never
  // gets here. A number such as 2.5 becomes 2, differs from the original and finds no file.
  const auto whole = static_cast<int32_t>(*number);
  if (whole != *number) return nullptr;
  const auto found = firstOfNumber.find(whole);
  return found == firstOfNumber.end() ? nullptr : &files[found->second];
}

int16_t PackageCheck::countOf(const ListLayout& list) const {
  return settings.*std::get<int16_t PackageSettings::*>(kSettingsFields[list.countField].member);
}

std::optional<std::string> PackageCheck::readList(const ListLayout& list,
                                                  const std::string& consequence) {
  auto bytes = read(list.file);
  if (!bytes && countSwitchesOn(countOf(list)))
    error("missing-file", list.file, 0, list.file,
          std::string("missing while ") + kSettingsFields[list.countField].name +
              " is greater than 0; " + consequence);
  return bytes;
}

void PackageCheck::checkCount(const ListLayout& list, std::size_t records,
                              const std::string& leftOut) {
  const char* name = kSettingsFields[list.countField].name;
  const int16_t count = countOf(list);
  const int line = settingsLine(list.countField);
  if (!countSwitchesOn(count) && records > 0)
    warning("count-mismatch", "setup.in1", line, name,
            std::string(name) + " is " + std::to_string(count) + " while " + list.file + " has " +
                std::to_string(records) + " records; " + leftOut);
  if (countSwitchesOn(count) && records == 0)
    warning("count-mismatch", "setup.in1", line, name,
            std::string(name) + " is greater than 0 while " + list.file +
                " has no record; setup makes nothing of it");
  // A list longer than a count can hold is written with the largest count.
  const std::size_t counted = static_cast<std::size_t>(count);
  if (records > 0 && countSwitchesOn(count) && counted != records &&
      !(counted == INT16_MAX && records > counted))
    warning("count-mismatch", "setup.in1", line, name,
            std::string(name) + " is " + std::to_string(count) + " while " + list.file + " has " +
                std::to_string(records) + " records; setup reads every record (the count only " +
                "switches the stage on" +
                (list.countField == in1::FileCount
                     ? ", and its summary shows " + std::to_string(count) + " files)"
                     : ")"));
}

void PackageCheck::cutShort(const std::string& file, int line, const std::string& field, int fields,
                            int size, const std::string& consequence) {
  error("cut-short", file, line, field,
        "the file ends " + std::to_string(fields) + " fields into a record of " +
            std::to_string(size) + "; " + consequence +
            " (a record with a field too few shifts the ones after it)");
}

void PackageCheck::checkRecordStart(const std::string& file, const std::string& field, int line,
                                    int lastLine, RecordSpan& previous) {
  const bool spans = lastLine != line || previous.last != previous.first;
  if (line == previous.last && spans)
    error("record-shifted", file, line, field,
          "a record begins on the line where the one before it ends: a field too many or too "
          "few shifts this record and the later ones; setup reads them shifted");
  previous = {line, lastLine};
}

void PackageCheck::checkText(const std::string& file, int line, const std::string& field,
                             const std::string& text) {
  if (const auto problem = codePageProblem(text))
    warning("code-page", file, line, field,
            *problem + "; setup shows the bytes as code page 1252 text");
}

std::vector<Finding> checkPackage(const std::filesystem::path& dir) {
  PackageCheck check;
  check.dir = dir;
  checkSettings(check);
  checkFileList(check);
  checkShortcuts(check);
  checkExtensions(check);
  checkRegistry(check);
  sortFindings(check.findings);
  // The findings are a member of a local object, so without std::move the return would copy them.
  return std::move(check.findings);
}

}  // namespace vlq::pack
