#pragma once
// What a reader of a list file (Setup.f, setup.es, setup.r) tells beyond the records it gives: the
// line of each record it gives, and each record it leaves out and why. The reader calls it as it
// reads, so a package checker learns what the installer itself passes over; the installer listens
// to nothing.

#include <string>

namespace vlq {

class RecordListener {
 public:
  virtual ~RecordListener() = default;
  // The next record given, whose first field is on line and last on lastLine.
  virtual void recordGiven(int /*line*/, int /*lastLine*/) {}
  // A record left out, whose first field is on line and last on lastLine: field is the index in
  // the record of the field that is wrong, fieldLine its line.
  virtual void recordLeftOut(int /*line*/, int /*lastLine*/, int /*field*/, int /*fieldLine*/,
                             const std::string& /*why*/) {}
  // The end of the file cut a record short after fields fields; line is that of its first field.
  virtual void recordCutShort(int /*line*/, int /*fields*/) {}
};

// The listener given, or one that hears nothing.
inline RecordListener& listenerOrNone(RecordListener* listener) {
  static RecordListener none;
  return listener != nullptr ? *listener : none;
}

}  // namespace vlq
