#pragma once
// A text file open for reading, line by line: a line is the text up to its line end (CR LF, or a
// bare LF or CR), given without it. Only one chunk of the file and the line being read are held,
// so a file of any length is read in little memory, and a line of any length too when its length
// is bounded. Closed when destroyed.

#include <cstddef>
#include <string>
#include <string_view>

namespace vlq {

class TextFileReader {
 public:
  virtual ~TextFileReader() = default;

  // Reads the next line into line; false at the end of the file. ended (when given) tells
  // whether the line had its line end: the last line of a file may lack one. A line longer than
  // maxLength bytes is cut to its first maxLength + 1: the rest of it is read past, not kept.
  bool readLine(std::string& line, bool* ended = nullptr,
                std::size_t maxLength = std::string::npos);

 protected:
  // Reads up to size bytes of the file into buffer; 0 at its end. Throws as the backend's reads do.
  virtual std::size_t readChunk(char* buffer, std::size_t size) = 0;

 private:
  // Makes the next byte available; false at the end of the file.
  bool fill();

  static constexpr std::size_t kChunk = 65536;
  std::string chunk_;
  std::size_t at_ = 0;
  bool atEnd_ = false;
};

// The lines of bytes held in memory, read by the same rule.
class TextReaderOfBytes : public TextFileReader {
 public:
  explicit TextReaderOfBytes(std::string_view bytes) : bytes_(bytes) {}

 protected:
  std::size_t readChunk(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

}  // namespace vlq
