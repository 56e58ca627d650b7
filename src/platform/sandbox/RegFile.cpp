#include "platform/sandbox/RegFile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kOldHeader = u"REGEDIT4";
// Both markers start with a semicolon, so run passes over them as comments; only finishedLines
// gives them a meaning.
constexpr std::u16string_view kChangeBegins = u"; >>> change";
constexpr std::u16string_view kChangeEnds = u"; <<< change";

// regedit breaks a hex line once it reaches this many columns.
constexpr std::size_t kHexLineLimit = 77;

// The lower-case hex digits of a number, at least width of them.
void appendHexDigits(uint32_t number, int width, std::u16string& out) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  // Counts the digits the number needs, at least one, so that 0 still gives a digit. Stopping at 8
  // keeps the shift below 32, where it would be undefined. The byte 0xa with width 2 gives 0a, the
  // type 7 with width 1 gives 7.
  int count = 1;
  while (count < 8 && (number >> (4 * count)) != 0) ++count;
  for (int i = std::max(count, width) - 1; i >= 0; --i) out += kDigits[(number >> (4 * i)) & 0xF];
}

// ----- writing -----

void appendEscaped(std::u16string_view text, std::u16string& out) {
  // Parser::quoted undoes these escapes. A line break has to be escaped, as a quoted text must end
  // on the line it starts on.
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
}

// The text of a REG_SZ that a quoted text gives back byte for byte: whole units, the last one the
// only NUL.
std::optional<std::u16string> plainText(const RegistryValue& value) {
  // Whatever is refused here is written as hex instead. The bytes 61 00 00 00 give the text a; 61
  // 00 alone has no closing NUL and becomes hex(1):61,00.
  if (value.type != regtype::Sz || value.data.size() % 2 != 0) return std::nullopt;
  std::u16string text = littleEndianToUtf16(
      std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
  if (text.empty() || text.back() != 0) return std::nullopt;
  text.pop_back();
  // A NUL inside the text has no escape that the reader accepts.
  if (text.find(u'\0') != std::u16string::npos) return std::nullopt;
  return text;
}

// Hex data, broken into lines as regedit breaks them when breakLines.
void appendHex(const RegistryValue& value, bool breakLines, std::u16string& out) {
  // When out holds no line break, rfind gives npos and adding 1 wraps to 0, the start of the text.
  const std::size_t lineStart = out.rfind(u'\n') + 1;
  if (value.type == regtype::Binary) {
    out += u"hex:";
  } else {
    out += u"hex(";
    // The type is written in hex as well, and a REG_DWORD that is not 4 bytes long also comes
    // here, as hex(4).
    appendHexDigits(value.type, 1, out);
    out += u"):";
  }
  // The value's name counts towards the first line's width, so appendName has to have written to
  // out before.
  std::size_t column = out.size() - lineStart;
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    appendHexDigits(value.data[i], 2, out);
    // The last byte gets neither a comma nor a line break after it.
    if (i + 1 == value.data.size()) break;
    out += u',';
    column += 3;
    // With "a"=hex: the line starts at 8 columns, and 23 bytes of 3 columns each reach 77, so it
    // breaks there. A continued line starts at 2 and breaks after 25 bytes. The backslash itself
    // is not counted.
    if (breakLines && column >= kHexLineLimit) {
      out += u"\\\r\n  ";
      column = 2;
    }
  }
}

void appendName(const RegistryValue& value, std::u16string& out) {
  if (value.name.empty()) {
    out += u'@';
  } else {
    out += u'"';
    appendEscaped(value.name, out);
    out += u'"';
  }
}

void appendData(const RegistryValue& value, bool breakLines, std::u16string& out) {
  if (const auto text = plainText(value)) {
    out += u'"';
    appendEscaped(*text, out);
    out += u'"';
  } else if (value.type == regtype::Dword && value.data.size() == 4) {
    // Little-endian: 0a 00 00 00 gives dword:0000000a. The top byte is cast before its shift, as
    // 0x80 or more shifted by 24 would not fit an int.
    const uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                            (static_cast<uint32_t>(value.data[3]) << 24);
    out += u"dword:";
    appendHexDigits(number, 8, out);
  } else {
    appendHex(value, breakLines, out);
  }
}

void appendValue(const RegistryValue& value, std::u16string& out) {
  appendName(value, out);
  out += u'=';
  appendData(value, true, out);
  out += u"\r\n";
}

// A key's line: [path], or [-path] for its deletion.
void appendKeyLine(std::u16string_view path, bool deletion, std::u16string& out) {
  out += deletion ? u"[-" : u"[";
  out += path;
  out += u"]\r\n";
}

void appendSection(const RegistryKey& key, std::u16string_view path, std::u16string& out) {
  // The blank line goes before each section; fileOf adds the one that ends the file.
  out += u"\r\n";
  appendKeyLine(path, false, out);
  for (const RegistryValue& value : key.values()) appendValue(value, out);
}

// Calls visit(path, key) for each key from top down that has a section, in the file's order,
// walking without recursion.
void forEachSectionBelow(const RegistryKey& top, const RegFile::SectionVisitor& visit) {
  // One key on the way down: the sub-key to visit next and the length of the key's own path. Keys
  // and iterators are held by reference, so the tree must stay as it is during the walk.
  struct Level {
    const RegistryKey* key;
    RegistryKey::SubKeys::const_iterator next;
    std::size_t pathLength;
  };
  // A key without a section is only left out itself; the walk still goes on to the keys below it.
  const auto visitIfListed = [&visit](const RegistryKey& key, std::u16string_view path) {
    if (key.listed() || !key.values().empty()) visit(path, key);
  };
  std::u16string path = RegistryTree::fullPath(top);
  visitIfListed(top, path);
  std::vector<Level> levels = {{&top, top.subKeys().begin(), path.size()}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.key->subKeys().end()) {
      levels.pop_back();
      continue;
    }
    // The iterator moves on before the descent, so that the walk continues with the next sibling
    // when it comes back. The push_back below may move the levels, after which the reference level
    // must not be used.
    const RegistryKey& key = *(level.next++)->second;
    // Cuts the shared path back to the parent: after HKEY_USERS\A\B, a return to the top level
    // leaves HKEY_USERS, to which the next name is added.
    path.resize(level.pathLength);
    path += u'\\';
    path += key.name();
    visitIfListed(key, path);
    levels.push_back({&key, key.subKeys().begin(), path.size()});
  }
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
  // Only a semicolon opens a comment after a value; # does so only at the start of a line.
  rest = trimmedLeft(rest);
  return rest.empty() || rest.front() == u';';
}

// Whether text begins with a lower-case prefix, in any case.
bool startsWithNoCase(View text, View prefix) {
  return text.size() >= prefix.size() && lowerUtf16(text.substr(0, prefix.size())) == prefix;
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Up to maxDigits hex digits at the start of text, at least one.
std::optional<uint32_t> hexNumber(View& text, std::size_t maxDigits) {
  // The digits read are taken off text and the rest is left for the caller to judge: 123 with
  // maxDigits 2 gives 0x12 and leaves 3. Eight digits fill the number, so maxDigits must not be
  // more. Without a digit text stays unchanged.
  uint32_t number = 0;
  std::size_t count = 0;
  while (count < text.size() && count < maxDigits && hexValue(text[count]) >= 0)
    number = number * 16 + static_cast<uint32_t>(hexValue(text[count++]));
  if (count == 0) return std::nullopt;
  text.remove_prefix(count);
  return number;
}

// CR LF, a lone CR and a lone LF each end a line, and a break at the very end adds no empty line.
// The lines are views into text, which must outlive them.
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

std::vector<uint8_t> bytesOf(std::string_view bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The lines of a file without an unfinished change at its end: those before the last line that
// opens a change when no line closing it follows.
std::size_t finishedLines(const std::vector<View>& lines) {
  // Searching from the end, the first marker met decides: a closing one means that all lines
  // count, an opening one that the lines from it on are dropped.
  for (std::size_t i = lines.size(); i-- > 0;) {
    const View line = trimmed(lines[i]);
    if (line == kChangeEnds) return lines.size();
    if (line == kChangeBegins) return i;
  }
  return lines.size();
}

class Parser {
 public:
  Parser(View text, bool unicode, RegistryTree& tree, const std::string& source)
      : lines_(splitLines(text)), unicode_(unicode), tree_(tree), source_(source) {
    // The lines point into text, so the distance from its start to the first dropped line is the
    // number of units that were finished. Both text and source must outlive the parser.
    const std::size_t finished = finishedLines(lines_);
    finished_ = finished == lines_.size()
                    ? text.size()
                    : static_cast<std::size_t>(lines_[finished].data() - text.data());
    lines_.resize(finished);
  }

  // The units of the text that the finished lines take.
  std::size_t finished() const { return finished_; }

  void run(bool header) {
    if (header) readHeader();
    while (next_ < lines_.size()) {
      // Kept for fail, as next_ is already one line further while a line is read.
      line_ = next_;
      // Blanks at the end are left on, as value checks what follows the data by itself; a key line
      // is trimmed so that its last character can be tested.
      const View line = trimmedLeft(lines_[next_++]);
      if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
      if (line.front() == u'[')
        section(trimmed(line));
      else if (line.front() == u'@' || line.front() == u'"')
        value(line);
      else
        fail("neither a key, a value nor a comment");
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    constexpr std::size_t kShown = 80;
    // The number shown counts from the first line of the text given to this parser, starting at 1.
    const View line = lines_[line_];
    throw Error(source_ + ":" + std::to_string(line_ + 1) + ": " + what + ": " +
                utf16ToUtf8(line.substr(0, kShown)) + (line.size() > kShown ? "..." : ""));
  }

  void readHeader() {
    while (next_ < lines_.size()) {
      line_ = next_;
      const View line = trimmed(lines_[next_++]);
      // Blank lines may come before the header, but a comment may not.
      if (line.empty()) continue;
      if (line == kHeader || line == kOldHeader) return;
      fail("not a registry file: the first line is not a regedit header");
    }
    throw Error(source_ + ": not a registry file: it has no regedit header");
  }

  void section(View line) {
    // Cleared first, so that after a deletion a value line fails instead of going to the key
    // before it.
    current_ = nullptr;
    if (line.back() != u']') fail("a key line ends with ]");
    // The line starts with [ and ends with ], so it has at least two characters and the length
    // cannot wrap.
    View path = line.substr(1, line.size() - 2);
    const bool deletion = !path.empty() && path.front() == u'-';
    if (deletion) path.remove_prefix(1);
    // [-HKLM\Software\X] is a deletion with the root HKLM and the rest Software\X. Without a
    // backslash, substr takes the whole path as the root's name and the rest is empty.
    const std::size_t slash = path.find(u'\\');
    const auto root = tree_.rootByName(path.substr(0, slash));
    if (!root) fail("not a root key of the registry");
    const View rest = slash == View::npos ? View() : path.substr(slash + 1);
    // Checked before create, so that a path that is too deep leaves no keys behind.
    if (root->depth() + RegistryTree::depthOf(rest) > RegistryKey::kMaxDepth)
      fail("the key lies deeper than " + std::to_string(RegistryKey::kMaxDepth) + " levels");
    if (!deletion) {
      current_ = RegistryTree::create(root, rest, false);
      // Marks the key as having a section of its own, so that it is written again even if it holds
      // no values.
      current_->setListed();
      return;
    }
    if (RegistryTree::depthOf(rest) == 0) fail("a root key cannot be deleted");
    const auto key = RegistryTree::find(root, rest);
    // Deleting a key that does not exist is no error and changes nothing.
    if (key) key->parent()->removeSubKey(*key);
  }

  void value(View line) {
    if (!current_) fail("a value outside any key");
    const bool named = line.front() == u'"';  // else @, the default value
    line.remove_prefix(1);
    // quoted moves line past the closing quote. The default value has the empty name, which
    // appendName writes as @.
    const std::u16string name = named ? quoted(line) : std::u16string();
    line = trimmedLeft(line);
    if (line.empty() || line.front() != u'=') fail("a value's name is followed by =");
    line = trimmedLeft(line.substr(1));
    if (!line.empty() && line.front() == u'-') {
      if (!isEnd(line.substr(1))) fail("unexpected text after the deletion of a value");
      current_->deleteValue(name);
      return;
    }
    RegistryValue parsed = data(line);
    current_->setValue(name, parsed.type, std::move(parsed.data));
  }

  // A quoted text at the start of text (after its opening quote), with regedit's escapes; text is
  // left after the closing quote.
  std::u16string quoted(View& text) {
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
      // A backslash as the last character has nothing to escape, so the text counts as not closed.
      if (++i == text.size()) break;
      switch (text[i]) {
        case u'n':
          out += u'\n';
          break;
        case u'r':
          out += u'\r';
          break;
        case u'0':
          // fail does not return, so this case does not run on into the next.
          fail("a text cannot hold \\0");
        default:
          out += text[i];  // \\, \" and any other escaped character stand for themselves
      }
    }
    fail("a quoted text is not closed");
  }

  RegistryValue data(View text) {
    RegistryValue value;
    if (!text.empty() && text.front() == u'"') {
      text.remove_prefix(1);
      std::u16string string = quoted(text);
      if (!isEnd(text)) fail("unexpected text after the value");
      // Puts back the closing NUL that plainText took off: "a" becomes 61 00 00 00.
      string += u'\0';
      value.type = regtype::Sz;
      value.data = bytesOf(utf16ToLittleEndian(string));
      return value;
    }
    if (startsWithNoCase(text, u"dword:")) {
      text.remove_prefix(6);
      const auto number = hexNumber(text, 8);
      // Fewer than 8 digits will do: dword:a is 10, stored as 0a 00 00 00. A ninth digit is left
      // over and fails the isEnd test.
      if (!number || !isEnd(text)) fail("a dword is up to 8 hex digits");
      value.type = regtype::Dword;
      for (int shift = 0; shift < 32; shift += 8)
        value.data.push_back(static_cast<uint8_t>(*number >> shift));
      return value;
    }
    if (!startsWithNoCase(text, u"hex")) fail("cannot read the value's data");
    text.remove_prefix(3);
    value.type = regtype::Binary;
    if (!text.empty() && text.front() == u'(') {
      text.remove_prefix(1);
      // The type is read as hex, as appendHex writes it: hex(10) is type 16.
      const auto type = hexNumber(text, 8);
      if (!type || text.empty() || text.front() != u')') fail("a type is hex(number)");
      text.remove_prefix(1);
      value.type = *type;
    }
    if (text.empty() || text.front() != u':') fail("hex data follows a colon");
    text.remove_prefix(1);
    // May read further lines and move next_ past them, so run goes on after the last continued
    // line.
    const std::string bytes = hexBytes(text);
    // The string types of an 8-bit file are code-page text.
    value.data = bytesOf(
        !unicode_ && isStringType(value.type) ? utf16ToLittleEndian(ansiToUtf16(bytes)) : bytes);
    return value;
  }

  // Comma-separated bytes; a backslash at the end of a line continues them on the next line.
  std::string hexBytes(View text) {
    std::string bytes;
    for (;;) {
      text = trimmedLeft(text);
      // The data may be empty, and a comma after the last byte is accepted.
      if (text.empty() || text.front() == u';') return bytes;
      if (text.front() == u'\\' && isEnd(text.substr(1))) {
        if (next_ == lines_.size()) fail("the hex data continues past the end of the file");
        // An error in a continued line is thus reported with that line's number.
        line_ = next_;
        text = lines_[next_++];
        continue;
      }
      // A single digit also makes a byte: a,0b gives 0a 0b.
      const auto byte = hexNumber(text, 2);
      if (!byte) fail("hex data is bytes of two hex digits separated by commas");
      bytes += static_cast<char>(*byte);
      text = trimmedLeft(text);
      // After a byte only a comma, a continuation, a comment or the end may follow, so 0102 fails
      // at its third digit.
      if (!text.empty() && text.front() == u',')
        text.remove_prefix(1);
      else if (!text.empty() && text.front() != u'\\' && text.front() != u';')
        fail("hex data is bytes of two hex digits separated by commas");
    }
  }

  std::vector<View> lines_;
  std::size_t finished_ = 0;
  // The first line not read yet; hexBytes moves it on as run does.
  std::size_t next_ = 0;
  std::size_t line_ = 0;  // the line being read
  bool unicode_;
  RegistryTree& tree_;
  const std::string& source_;
  // The key that value lines go to; null before the first key line and after a deletion.
  std::shared_ptr<RegistryKey> current_;
};

}  // namespace

namespace {

std::string fileOf(const std::vector<const RegistryKey*>& tops) {
  std::u16string text(kHeader);
  text += u"\r\n";
  for (const RegistryKey* top : tops)
    forEachSectionBelow(*top, [&text](std::u16string_view path, const RegistryKey& key) {
      appendSection(key, path, text);
    });
  text += u"\r\n";
  // The byte-order mark, by which read tells UTF-16 from 8-bit text.
  return "\xFF\xFE" + utf16ToLittleEndian(text);
}

}  // namespace

std::string RegFile::write(const RegistryTree& tree) {
  std::vector<const RegistryKey*> roots;
  for (const auto& root : tree.roots()) roots.push_back(root.get());
  return fileOf(roots);
}

std::string RegFile::write(const RegistryKey& key) {
  // The sections carry full paths from the root down, even when the key lies deep in the tree.
  return fileOf({&key});
}

void RegFile::forEachSection(const RegistryTree& tree, const SectionVisitor& visit) {
  for (const auto& root : tree.roots()) forEachSectionBelow(*root, visit);
}

std::u16string RegFile::nameText(const RegistryValue& value) {
  std::u16string text;
  appendName(value, text);
  return text;
}

std::u16string RegFile::dataText(const RegistryValue& value) {
  std::u16string text;
  // Unbroken hex data keeps the text on one line.
  appendData(value, false, text);
  return text;
}

std::string RegFile::change(const std::vector<ChangedKey>& keys) {
  std::u16string text = u"\r\n";
  text += kChangeBegins;
  text += u"\r\n";
  for (const ChangedKey& key : keys) {
    appendKeyLine(key.path, key.deleted, text);
    if (key.value) appendValue(*key.value, text);
    if (key.deletedValue) {
      appendName(RegistryValue{*key.deletedValue, 0, {}}, text);
      text += u"=-\r\n";
    }
  }
  text += kChangeEnds;
  text += u"\r\n";
  return utf16ToLittleEndian(text);
}

std::size_t RegFile::read(std::string_view bytes, RegistryTree& tree, const std::string& source) {
  const bool unicode = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const std::u16string text = unicode ? littleEndianToUtf16(bytes.substr(2)) : ansiToUtf16(bytes);
  Parser parser(text, unicode, tree, source);
  parser.run(true);
  // Units become bytes again: two for each UTF-16 unit plus two for the mark, or one for each in
  // an 8-bit file. With 100 units finished that is 202 or 100.
  return unicode ? 2 + 2 * parser.finished() : parser.finished();
}

std::size_t RegFile::readAppended(std::string_view bytes, RegistryTree& tree,
                                  const std::string& source) {
  // There is no mark to skip here, and bytes must start on a whole unit. If the text is one change
  // that was cut short, only its leading CR LF counts as finished, and 4 is returned.
  const std::u16string text = littleEndianToUtf16(bytes);
  Parser parser(text, true, tree, source);
  parser.run(false);
  return 2 * parser.finished();
}

}  // namespace vlq::sandbox
