#pragma once
// Hears the records of a list file as its reader gives them: checks where each record begins,
// keeps the lines of the records given, and reports the records left out and the one cut short,
// with the field names of the list's table.

#include <cstddef>
#include <string>
#include <vector>

#include "Pack/check/PackageCheck.h"
#include "Package/PackageFormat.h"
#include "Package/RecordListener.h"

namespace vlq::pack {

struct ListConsequences {
  // What setup does with a record its reader leaves out, and the finding's id for each field.
  std::string leftOut;
  const char* (*leftOutId)(std::size_t field) = nullptr;
  // What setup does with the record the end of the file cuts short; whether it keeps it as a row.
  std::string cutShort;
  bool keepsCutShort = false;
};

class ListListener : public RecordListener {
 public:
  ListListener(PackageCheck& check, const ListLayout& list, ListConsequences consequences);

  void recordGiven(int line, int lastLine) override;
  void recordLeftOut(int line, int lastLine, int field, int fieldLine,
                     const std::string& why) override;
  void recordCutShort(int line, int fields) override;

  std::vector<RecordSpan> records;  // the lines of each record given (the one cut short, if kept)
  std::size_t leftOut = 0;

 private:
  const char* name(int field) const { return list_.fields[static_cast<std::size_t>(field)].name; }

  PackageCheck& check_;
  const ListLayout& list_;
  ListConsequences consequences_;
  RecordSpan previous_;
};

}  // namespace vlq::pack
