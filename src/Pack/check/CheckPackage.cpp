#include "Pack/check/CheckPackage.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

#include "Pack/check/PackageCheck.h"
#include "Pack/check/TextChecks.h"

namespace vlq::pack {

std::optional<std::string> PackageCheck::read(const std::string& name) const {
  std::ifstream in(dir / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PackageCheck::error(const std::string& file, int line, const std::string& field,
                         std::string text) {
  findings.push_back({file, line, field, Severity::Error, std::move(text)});
}

void PackageCheck::warning(const std::string& file, int line, const std::string& field,
                           std::string text) {
  findings.push_back({file, line, field, Severity::Warning, std::move(text)});
}

bool PackageCheck::installedByAnyType(int16_t fileKind) const {
  // No install-type page: the first type applies; 1: two types; 2 or more: three.
  const int offered = settings.InstallTypeCount <= 0 ? 1 : settings.InstallTypeCount == 1 ? 2 : 3;
  for (int i = 0; i < offered; ++i)
    if (kindAccepted(fileKind, kInstallTypeKinds[i].kinds)) return true;
  return false;
}

const FileEntry* PackageCheck::fileOfNumber(const std::optional<double>& number) const {
  // No record has a number that is not a whole 32-bit one.
  if (!number || !(*number >= INT32_MIN && *number <= INT32_MAX)) return nullptr;
  const auto whole = static_cast<int32_t>(*number);
  if (whole != *number) return nullptr;
  const auto found = firstOfNumber.find(whole);
  return found == firstOfNumber.end() ? nullptr : &files[found->second];
}

void PackageCheck::checkText(const std::string& file, int line, const std::string& field,
                             const std::string& text) {
  if (const auto problem = codePageProblem(text))
    warning(file, line, field, *problem + "; setup shows the bytes as code page 1252 text");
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
  return std::move(check.findings);
}

}  // namespace vlq::pack
