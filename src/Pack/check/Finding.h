#pragma once
// One finding of the package check: where (file, line, field), how bad, what is wrong and what
// setup would do with it, and the identifier of its kind of mistake.

#include <string>
#include <vector>

namespace vlq::pack {

// A note tells of what setup does not meet (a program not signed); with --strict it counts as a
// warning.
enum class Severity { Error, Warning, Note };

struct Finding {
  std::string file;   // the package file's name, as setup opens it
  int line = 0;       // from 1; 0 for a finding about the whole file
  std::string field;  // the field's name, or the file's part
  Severity severity = Severity::Error;
  std::string text;  // "what is wrong; what setup would do"
  std::string id;    // the kind of mistake, a short kebab-case name such as "windows-name"
  std::string note;  // where else it shows ("Setup.f:8:FileName"), or empty

  friend bool operator==(const Finding&, const Finding&) = default;
};

// FILE:LINE:FIELD: error|warning|note: TEXT [ID], and a line "  note: NOTE" after it when there is
// a note.
std::string formatFinding(const Finding& finding);

// Puts findings in the order of the package's files (setup.in1, its texts and picture, Setup.f and
// the data files, Setup.l, setup.es, setup.r, Un.e) and by line within a file, keeping the order
// of findings on one line.
void sortFindings(std::vector<Finding>& findings);

}  // namespace vlq::pack
