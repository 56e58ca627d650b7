#pragma once
// A script of user actions, one a line (UTF-8; blank lines and lines starting with # are skipped):
//
//   click <control>            press a button, click a label, choose an option button
//   check <control>            set a check box      uncheck <control>   clear it
//   type <control> <text>      replace the text of a text box with the rest of the line
//   pick <control> <row>       select a list row by number (from 0) or by its text in quotes
//   drive <control> <x:>       choose a drive in a drive list
//   folder <control> <path>    open a folder in a folder list (as a double-click does)
//   key Enter | key Escape     press the default or the cancel button of the active form
//   close                      close the active form with its close box
//   answer OK | Yes | No       answer the message box that is open
//   screenshot <name>          save a picture of the screen (where the host can)
//   measure <form>             record how the text of each control of a loaded form fits its
//                              place, as the host lays it out (where the host can)
//
// Controls are named as the forms name them: Cm_Avanti, Op_Tipo(3).

#include <deque>
#include <string>
#include <vector>

namespace vlq::forms {

class Transcript;

// A fault of the script or of the run it drives (an action that cannot be done, a message box
// without an answer, a script that ran out). Not an Error, so that no error mode swallows it.
struct ScriptFailure {
  std::string message;
};

struct ScriptAction {
  std::string verb;
  std::string target;    // control name, key name or answer
  std::string argument;  // code-page text
  int line = 0;
};

// Fails the action: "script line <n> (<verb>): <why>".
[[noreturn]] void failAt(const ScriptAction& action, const std::string& why);

// The row a `pick` names among rows: a number from 0, or a text in double quotes (the last row
// with that text); -1 when it names none.
int scriptRow(const std::string& argument, const std::vector<std::string>& rows);

class Script {
 public:
  static Script parse(const std::string& utf8Text);
  static Script load(const std::string& hostPath);

  bool empty() const { return actions_.empty(); }
  const ScriptAction& peek() const { return actions_.front(); }
  ScriptAction next();

 private:
  std::deque<ScriptAction> actions_;
};

// The script's answer to a message box: the platform's answer (msgbox::AnswerOk, AnswerYes,
// AnswerNo) and the button as the script names it (OK, Yes, No).
struct ScriptedAnswer {
  int answer = 0;
  std::string button;
};

// Takes the script's next action as the answer to a message box of the style. When it is no
// `answer`, or names a button that the box does not have, the box is written to the transcript as
// unanswered, so that the failing script shows where it stopped, and ScriptFailure is thrown.
ScriptedAnswer takeAnswer(Script& script, Transcript& transcript, const std::string& prompt,
                          int style, const std::string& title);

}  // namespace vlq::forms
