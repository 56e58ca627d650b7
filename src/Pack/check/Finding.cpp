#include "Pack/check/Finding.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace vlq::pack {

namespace {

int fileRank(const std::string& file) {
  static const char* const order[] = {"setup.in1", "setup.tx_", "setup.ct_", "setup.fig",
                                      "Setup.f",   "",          "Setup.l",   "setup.es",
                                      "setup.r",   "Un.e",      "setup.exe"};
  for (auto it = std::begin(order); it != std::end(order); ++it)
    if (file == *it) return static_cast<int>(it - std::begin(order));
  return 5;  // a data file: after the list that names it
}

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "error";
}

}  // namespace

std::string formatFinding(const Finding& f) {
  return f.file + ":" + std::to_string(f.line) + ":" + f.field + ": " + severityName(f.severity) +
         ": " + f.text + " [" + f.id + "]" + (f.note.empty() ? "" : "\n  note: " + f.note);
}

void sortFindings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return std::tuple(fileRank(a.file), a.file, a.line) <
           std::tuple(fileRank(b.file), b.file, b.line);
  });
}

}  // namespace vlq::pack
