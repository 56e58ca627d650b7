#include "Pack/check/ListListener.h"

#include <utility>

namespace vlq::pack {

ListListener::ListListener(PackageCheck& check, const ListLayout& list,
                           ListConsequences consequences)
    : check_(check), list_(list), consequences_(std::move(consequences)) {}

void ListListener::recordGiven(int line, int lastLine) {
  check_.checkRecordStart(list_.file, name(0), line, lastLine, previous_);
  records.push_back({line, lastLine});
}

void ListListener::recordLeftOut(int line, int lastLine, int field, int fieldLine,
                                 const std::string& why) {
  check_.checkRecordStart(list_.file, name(0), line, lastLine, previous_);
  check_.error(consequences_.leftOutId(static_cast<std::size_t>(field)), list_.file, fieldLine,
               name(field), why + "; " + consequences_.leftOut);
  ++leftOut;
}

void ListListener::recordCutShort(int line, int fields) {
  if (consequences_.keepsCutShort) {
    check_.checkRecordStart(list_.file, name(0), line, line, previous_);
    records.push_back({line, line});
  }
  check_.cutShort(list_.file, line, name(fields), fields, static_cast<int>(list_.fields.size()),
                  consequences_.cutShort);
}

}  // namespace vlq::pack
