#include "forms/script/Script.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "forms/Transcript.h"
#include "forms/Types.h"
#include "platform/Ansi.h"
#include "platform/CFile.h"

namespace vlq::forms {

namespace {

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits off the first blank-separated word of s.
std::string firstWord(std::string& s) {
  // Without a blank, end is npos and substr takes the whole string. "type T_Name  two words" gives
  // "type", then "T_Name", and leaves "two words": blanks between the parts go, those inside the
  // text stay.
  const auto end = s.find_first_of(" \t");
  std::string word = s.substr(0, end);
  s = end == std::string::npos ? "" : trim(s.substr(end));
  return word;
}

}  // namespace

Script Script::parse(const std::string& utf8Text) {
  static const std::set<std::string> withTarget = {"click",  "check",      "uncheck", "type",
                                                   "pick",   "drive",      "folder",  "key",
                                                   "answer", "screenshot", "measure"};
  static const std::set<std::string> withArgument = {"type", "pick", "drive", "folder"};
  Script script;
  int number = 0;
  for (std::size_t start = 0; start < utf8Text.size();) {
    const std::size_t end = std::min(utf8Text.find('\n', start), utf8Text.size());
    const std::string raw = utf8Text.substr(start, end - start);
    start = end + 1;
    ++number;
    std::string rest = trim(raw);
    if (rest.empty() || rest[0] == '#') continue;
    ScriptAction action;
    action.line = number;
    action.verb = firstWord(rest);
    const bool known = action.verb == "close" || withTarget.count(action.verb) != 0;
    if (!known)
      throw ScriptFailure{"script line " + std::to_string(number) + ": unknown action '" +
                          action.verb + "'"};
    if (withTarget.count(action.verb)) {
      action.target = firstWord(rest);
      if (action.target.empty())
        throw ScriptFailure{"script line " + std::to_string(number) + ": '" + action.verb +
                            "' needs a target"};
    }
    if (withArgument.count(action.verb)) {
      const auto ansi = utf8ToAnsi(rest);
      if (!ansi)
        throw ScriptFailure{"script line " + std::to_string(number) +
                            ": text outside code page 1252"};
      action.argument = *ansi;
      if (action.verb != "type" && action.argument.empty())
        throw ScriptFailure{"script line " + std::to_string(number) + ": '" + action.verb +
                            "' needs a value"};
    } else if (!rest.empty()) {
      throw ScriptFailure{"script line " + std::to_string(number) + ": unexpected '" + rest + "'"};
    }
    script.actions_.push_back(std::move(action));
  }
  return script;
}

Script Script::load(const std::string& hostPath) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    throw ScriptFailure{"cannot read the script " + hostPath + ": it is a folder"};
  const CFile file(std::fopen(hostPath.c_str(), "rb"));
  if (!file) throw ScriptFailure{"cannot read the script " + hostPath};
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
    text.append(buffer, got);
  return parse(text);
}

int scriptRow(const std::string& argument, const std::vector<std::string>& rows) {
  const int count = static_cast<int>(rows.size());
  // The length test keeps a lone quote mark from counting as both the opening and the closing one.
  if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
    const std::string text = argument.substr(1, argument.size() - 2);
    for (int i = count - 1; i >= 0; --i)
      if (rows[static_cast<std::size_t>(i)] == text) return i;
    return -1;
  }
  // At most nine digits: 999999999 still fits an int, so stoi below cannot throw. A sign or a
  // blank is refused as well.
  if (argument.empty() || argument.size() > 9 ||
      argument.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int index = std::stoi(argument);
  return index < count ? index : -1;
}

void failAt(const ScriptAction& action, const std::string& why) {
  throw ScriptFailure{"script line " + std::to_string(action.line) + " (" + action.verb +
                      "): " + why};
}

ScriptedAnswer takeAnswer(Script& script, Transcript& transcript, const std::string& prompt,
                          int style, const std::string& title) {
  // Looks without taking, so an action that is no answer stays in the script when the run fails
  // here.
  if (script.empty() || script.peek().verb != "answer") {
    transcript.messageBoxUnanswered(title, prompt, style);
    throw ScriptFailure{"a message box has no answer in the script: title " +
                        quoteForTranscript(title) + " text " + quoteForTranscript(prompt)};
  }
  const ScriptAction action = script.next();
  // The low four bits of a style choose the buttons and the higher ones the icon: YesNo with
  // Question is 4 + 32 = 36, and 36 & 15 gives 4 again.
  const bool yesNo = (style & 0x0F) == msgbox::YesNo;
  ScriptedAnswer answer{0, action.target};
  if (yesNo && action.target == "Yes") answer.answer = msgbox::AnswerYes;
  if (yesNo && action.target == "No") answer.answer = msgbox::AnswerNo;
  if (!yesNo && action.target == "OK") answer.answer = msgbox::AnswerOk;
  // Still 0 when the name matched no button of this box, as OK on a Yes/No box or "yes" in small
  // letters; the real answers are all above 0.
  if (answer.answer == 0) {
    transcript.messageBoxUnanswered(title, prompt, style);
    failAt(action,
           "the message box " + quoteForTranscript(title) + " has no button " + action.target);
  }
  return answer;
}

// The script must not be empty: front and pop_front on an empty deque are undefined, so callers
// test empty() first.
ScriptAction Script::next() {
  ScriptAction action = std::move(actions_.front());
  actions_.pop_front();
  return action;
}

}  // namespace vlq::forms
