#pragma once
// The comma-separated field reader of the package files. It reads from the bytes of a whole file
// (the caller reads them with FileSystem::readFile) and holds no other resource.
//
// Syntax:
// - Fields are separated by commas and by line ends. A line end is CR LF, or a bare LF or CR, so
//   a package edited on another system still reads. An empty line is one empty field.
// - Blanks (space, tab) before a field are skipped.
// - A field that begins with a double quote is text up to the next double quote; it may hold
//   commas and line ends, never a quote. The quotes are not part of the value. Characters after
//   the closing quote up to the next delimiter are dropped. A quote that is never closed runs to
//   the end of the file.
// - An unquoted field runs to the next comma or line end; blanks at its end are dropped. It is a
//   number when it reads as one (see parseDecimal), text otherwise, empty when nothing is left.
// - A field that would begin at the very end of the file is not there: reading it throws
//   EndOfFileError (so "a," holds one field).

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "Package/PackageField.h"
#include "Package/RecordListener.h"

namespace vlq {

// One record of a list file as the reader gives it: its fields and the line each began on.
template <std::size_t N>
struct FieldRecord {
  std::array<PackageField, N> fields{};
  std::array<int, N> lines{};
  std::size_t count = 0;  // the fields read: fewer than N when the end of the file cut it short
  bool whole() const { return count == N; }
};

class PackageFieldReader {
 public:
  explicit PackageFieldReader(std::string bytes);

  // Reads the next field and the delimiter that ends it. Throws EndOfFileError at the end of the
  // file; otherwise consumes at least one byte, so no loop over it can run forever.
  PackageField read();

  // Reads the next record of N fields, or as many as the file still holds.
  template <std::size_t N>
  FieldRecord<N> readRecord() {
    FieldRecord<N> record;
    for (; record.count < N && position_ < bytes_.size(); ++record.count) {
      record.fields[record.count] = read();
      record.lines[record.count] = fieldLine_;
    }
    return record;
  }

  // The end-of-file test: true when nothing but blanks and line ends is left, so that blank lines
  // after the last record of a file end it rather than starting a record of empty fields.
  bool atEnd() const;

  // How many bytes have been consumed.
  std::size_t position() const { return position_; }

  // The line (from 1) on which the field last read began; 0 before the first read. A field that
  // spans lines (a quoted one) has the line of its start.
  int line() const { return fieldLine_; }

 private:
  bool atDelimiter() const;
  void skipBlanks();
  void skipDelimiter();
  void advanceTo(std::size_t end);

  std::string bytes_;
  std::size_t position_ = 0;
  mutable std::size_t scanned_ = 0;  // see atEnd
  int line_ = 1;                     // the line of position_
  int fieldLine_ = 0;
};

// Reads the records of N fields of a list file (its bytes) to the end of the file, giving each
// whole one to take(record). A record cut short by the end of the file ends the reading: the
// listener hears of it, and it is returned (count 0 when the file ended after a whole record).
template <std::size_t N, typename Take>
FieldRecord<N> readRecords(std::string bytes, RecordListener& hear, Take take) {
  PackageFieldReader reader(std::move(bytes));
  while (!reader.atEnd()) {
    FieldRecord<N> record = reader.readRecord<N>();
    if (!record.whole()) {
      hear.recordCutShort(record.lines[0], static_cast<int>(record.count));
      return record;
    }
    take(record);
  }
  return {};
}

}  // namespace vlq
