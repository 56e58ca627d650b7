#include "Package/PackageFieldReader.h"

#include <utility>

#include "Package/DecimalNumber.h"
#include "platform/Errors.h"

namespace vlq {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

PackageFieldReader::PackageFieldReader(std::string bytes) : bytes_(std::move(bytes)) {}

PackageField PackageFieldReader::read() {
  if (position_ >= bytes_.size()) throw EndOfFileError();
  skipBlanks();
  fieldLine_ = line_;

  if (position_ < bytes_.size() && bytes_[position_] == '"') {
    const std::size_t start = position_ + 1;
    const std::size_t close = bytes_.find('"', start);
    if (close == std::string::npos) {
      advanceTo(bytes_.size());
      return PackageField::ofText(bytes_.substr(start));
    }
    advanceTo(close + 1);
    while (position_ < bytes_.size() && !atDelimiter()) ++position_;
    skipDelimiter();
    return PackageField::ofText(bytes_.substr(start, close - start));
  }

  const std::size_t start = position_;
  while (position_ < bytes_.size() && !atDelimiter()) ++position_;
  std::size_t end = position_;
  while (end > start && isBlank(bytes_[end - 1])) --end;
  skipDelimiter();

  const std::string_view raw(bytes_.data() + start, end - start);
  if (raw.empty()) return PackageField::empty();
  if (const auto number = parseDecimal(raw)) return PackageField::ofNumber(*number);
  return PackageField::ofText(std::string(raw));
}

bool PackageFieldReader::atEnd() const {
  // The bytes from position_ up to scanned_ are known to be blanks and line ends, so a run of
  // them is looked at once, however often the test is made.
  if (scanned_ < position_) scanned_ = position_;
  while (scanned_ < bytes_.size() && (isBlank(bytes_[scanned_]) || isLineEnd(bytes_[scanned_])))
    ++scanned_;
  return scanned_ >= bytes_.size();
}

bool PackageFieldReader::atDelimiter() const {
  const char c = bytes_[position_];
  return c == ',' || isLineEnd(c);
}

void PackageFieldReader::skipBlanks() {
  while (position_ < bytes_.size() && isBlank(bytes_[position_])) ++position_;
}

void PackageFieldReader::skipDelimiter() {
  if (position_ >= bytes_.size()) return;
  const char c = bytes_[position_];
  std::size_t end = position_ + 1;
  if (c == '\r' && end < bytes_.size() && bytes_[end] == '\n') ++end;
  advanceTo(end);
}

// Consumes the bytes up to end, counting the line ends among them: an LF, or a CR that no LF
// follows, so CR LF is one line end however the bytes are consumed.
void PackageFieldReader::advanceTo(std::size_t end) {
  for (; position_ < end; ++position_) {
    const char c = bytes_[position_];
    if (c == '\n' ||
        (c == '\r' && (position_ + 1 >= bytes_.size() || bytes_[position_ + 1] != '\n')))
      ++line_;
  }
}

}  // namespace vlq
