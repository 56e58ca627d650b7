#include "platform/sandbox/RegFile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

// regedit breaks a hex line once it reaches this many columns.
constexpr std::size_t kHexLineLimit = 77;

bool isStringType(uint32_t type) {
  return type == regtype::Sz || type == regtype::ExpandSz || type == regtype::MultiSz;
}

std::u16string hexDigits(uint32_t number, int width) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kDigits[number & 0xF]);
    number >>= 4;
  } while (number != 0 || static_cast<int>(digits.size()) < width);
  return digits;
}

// ----- writing -----

std::u16string escaped(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    switch (c) {
      case u'\\':
        out += u"\\\\";
        break;
      case u'"':
        out += u"\\\"";
        break;
      case u'\n':
        out += u"\\n";
        break;
      case u'\r':
        out += u"\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A REG_SZ that a quoted text gives back byte for byte: one text, one NUL, no control characters.
bool isPlainText(const RegistryValue& value) {
  if (value.type != regtype::Sz || value.data.empty() || value.data.back() != 0) return false;
  return std::none_of(value.data.begin(), value.data.end() - 1,
                      [](uint8_t byte) { return byte < 0x20 || byte == 0x7F; });
}

std::string textOf(const std::vector<uint8_t>& data) {
  return std::string(data.begin(), data.end());
}

void writeHex(const RegistryValue& value, std::u16string& line) {
  line += value.type == regtype::Binary ? u"hex:" : u"hex(" + hexDigits(value.type, 1) + u"):";
  const std::string bytes = isStringType(value.type)
                                ? utf16ToLittleEndian(ansiToUtf16(textOf(value.data)))
                                : textOf(value.data);
  std::size_t column = line.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    line += hexDigits(static_cast<unsigned char>(bytes[i]), 2);
    if (i + 1 == bytes.size()) break;
    line += u',';
    column += 3;
    if (column >= kHexLineLimit) {
      line += u"\\\r\n  ";
      column = 2;
    }
  }
}

void writeValue(const RegistryValue& value, std::u16string& out) {
  std::u16string line =
      value.name.empty() ? u"@=" : u"\"" + escaped(ansiToUtf16(value.name)) + u"\"=";
  if (isPlainText(value)) {
    const std::string text(value.data.begin(), value.data.end() - 1);
    line += u"\"" + escaped(ansiToUtf16(text)) + u"\"";
  } else if (value.type == regtype::Dword && value.data.size() == 4) {
    const uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                            (static_cast<uint32_t>(value.data[3]) << 24);
    line += u"dword:" + hexDigits(number, 8);
  } else {
    writeHex(value, line);
  }
  out += line + u"\r\n";
}

void writeKey(const RegistryKey& key, std::u16string& out) {
  // A root is written only for values of its own; every other key has its section, empty or not.
  if (key.parent() || !key.values().empty()) {
    out += u"\r\n[" + ansiToUtf16(RegistryTree::fullPath(key)) + u"]\r\n";
    for (const RegistryValue& value : key.values()) writeValue(value, out);
  }
  for (const auto& sub : key.subKeys()) writeKey(*sub, out);
}

// ----- reading -----

using View = std::u16string_view;

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

View trimmedLeft(View text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

View trimmed(View text) {
  text = trimmedLeft(text);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Nothing but blanks or a comment.
bool isEnd(View rest) {
  rest = trimmedLeft(rest);
  return rest.empty() || rest.front() == u';';
}

bool startsWithNoCase(View text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != static_cast<char16_t>(prefix[i])) return false;
  }
  return true;
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Up to maxDigits hex digits at the start of text, at least one.
std::optional<uint32_t> hexNumber(View& text, std::size_t maxDigits) {
  uint32_t number = 0;
  std::size_t count = 0;
  while (count < text.size() && count < maxDigits && hexValue(text[count]) >= 0)
    number = number * 16 + static_cast<uint32_t>(hexValue(text[count++]));
  if (count == 0) return std::nullopt;
  text.remove_prefix(count);
  return number;
}

// A quoted text at the start of text (after its opening quote), with regedit's escapes; text is
// left after the closing quote.
std::optional<std::u16string> quoted(View& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'"') {
      text.remove_prefix(i + 1);
      return out;
    }
    if (c != u'\\') {
      out += c;
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case u'n':
        out += u'\n';
        break;
      case u'r':
        out += u'\r';
        break;
      case u'0':
        return std::nullopt;
      default:
        out += text[i];  // \\, \" and any other escaped character stand for themselves
    }
  }
  return std::nullopt;
}

std::vector<View> splitLines(View text) {
  std::vector<View> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class Parser {
 public:
  Parser(View text, bool unicode, RegistryTree& tree)
      : lines_(splitLines(text)), unicode_(unicode), tree_(tree) {}

  void run() {
    readHeader();
    while (next_ < lines_.size()) {
      const View line = trimmedLeft(lines_[next_++]);
      if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
      if (line.front() == u'[') {
        section(line);
      } else if (line.front() == u'@' || line.front() == u'"') {
        value(line);
      } else {
        // Neither a section nor a value: regedit skips the line.
      }
    }
  }

 private:
  void readHeader() {
    while (next_ < lines_.size()) {
      const View line = trimmed(lines_[next_++]);
      if (line.empty()) continue;
      if (line == u"Windows Registry Editor Version 5.00" || line == u"REGEDIT4") return;
      break;
    }
    throw Error("not a registry file: the first line is not a regedit header");
  }

  void section(View line) {
    current_ = nullptr;
    const std::size_t close = line.rfind(u']');
    if (close == View::npos) return;
    View name = line.substr(1, close - 1);
    const bool deletion = !name.empty() && name.front() == u'-';
    if (deletion) name.remove_prefix(1);
    const std::string path = utf16ToAnsi(name);
    const std::size_t slash = path.find('\\');
    auto root = tree_.rootByName(std::string_view(path).substr(0, slash));
    if (!root) return;
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (!deletion) {
      current_ = RegistryTree::create(root, rest);
      return;
    }
    const auto key = RegistryTree::find(root, rest);
    if (key && key != root && key->parent()) key->parent()->removeSubKey(*key);
  }

  void value(View line) {
    std::u16string name;
    if (line.front() == u'@') {
      line.remove_prefix(1);
    } else {
      line.remove_prefix(1);
      auto parsed = quoted(line);
      if (!parsed) return;
      name = std::move(*parsed);
    }
    line = trimmedLeft(line);
    if (line.empty() || line.front() != u'=') return;
    line = trimmedLeft(line.substr(1));

    const std::string valueName = utf16ToAnsi(name);
    if (!line.empty() && line.front() == u'-') {
      if (current_ && isEnd(line.substr(1))) current_->deleteValue(valueName);
      return;
    }
    std::optional<RegistryValue> parsed = data(line);
    if (parsed && current_) current_->setValue(valueName, parsed->type, std::move(parsed->data));
  }

  std::optional<RegistryValue> data(View text) {
    RegistryValue value;
    if (!text.empty() && text.front() == u'"') {
      text.remove_prefix(1);
      const auto string = quoted(text);
      if (!string || !isEnd(text)) return std::nullopt;
      const std::string ansi = utf16ToAnsi(*string);
      value.type = regtype::Sz;
      value.data.assign(ansi.begin(), ansi.end());
      value.data.push_back(0);
      return value;
    }
    if (startsWithNoCase(text, "dword:")) {
      text.remove_prefix(6);
      const auto number = hexNumber(text, 8);
      if (!number || !isEnd(text)) return std::nullopt;
      value.type = regtype::Dword;
      for (int shift = 0; shift < 32; shift += 8)
        value.data.push_back(static_cast<uint8_t>(*number >> shift));
      return value;
    }
    if (!startsWithNoCase(text, "hex")) return std::nullopt;
    text.remove_prefix(3);
    value.type = regtype::Binary;
    if (!text.empty() && text.front() == u'(') {
      text.remove_prefix(1);
      const auto type = hexNumber(text, 8);
      if (!type || text.empty() || text.front() != u')') return std::nullopt;
      text.remove_prefix(1);
      value.type = *type;
    }
    if (text.empty() || text.front() != u':') return std::nullopt;
    text.remove_prefix(1);
    auto bytes = hexBytes(text);
    if (!bytes) return std::nullopt;
    if (unicode_ && isStringType(value.type)) {
      const std::string ansi = utf16ToAnsi(littleEndianToUtf16(*bytes));
      value.data.assign(ansi.begin(), ansi.end());
    } else {
      value.data.assign(bytes->begin(), bytes->end());
    }
    return value;
  }

  // Comma-separated bytes; a backslash at the end of a line continues them on the next line.
  std::optional<std::string> hexBytes(View text) {
    View line = text;  // the line being read
    std::string bytes;
    for (;;) {
      text = trimmedLeft(text);
      if (text.empty() || text.front() == u';') return bytes;
      if (text.front() == u'\\' && isEnd(text.substr(1)) && next_ < lines_.size()) {
        line = text = lines_[next_++];
        continue;
      }
      const auto byte = hexNumber(text, 2);
      if (!byte) break;
      bytes += static_cast<char>(*byte);
      text = trimmedLeft(text);
      if (!text.empty() && text.front() == u',')
        text.remove_prefix(1);
      else if (!text.empty() && text.front() != u'\\' && text.front() != u';')
        break;
    }
    // The lines that continue a refused value are not values of their own.
    while (endsWithBackslash(line) && next_ < lines_.size()) line = lines_[next_++];
    return std::nullopt;
  }

  static bool endsWithBackslash(View line) {
    line = trimmed(line);
    return !line.empty() && line.back() == u'\\';
  }

  std::vector<View> lines_;
  std::size_t next_ = 0;
  bool unicode_;
  RegistryTree& tree_;
  std::shared_ptr<RegistryKey> current_;
};

}  // namespace

std::string RegFile::write(const RegistryTree& tree) {
  std::u16string text = u"Windows Registry Editor Version 5.00\r\n";
  for (const auto& root : tree.roots()) writeKey(*root, text);
  text += u"\r\n";
  return "\xFF\xFE" + utf16ToLittleEndian(text);
}

void RegFile::read(std::string_view bytes, RegistryTree& tree) {
  const bool unicode = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const std::u16string text = unicode ? littleEndianToUtf16(bytes.substr(2)) : ansiToUtf16(bytes);
  Parser(text, unicode, tree).run();
}

}  // namespace vlq::sandbox
