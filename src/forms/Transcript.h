#pragma once
// The record of a scripted run: the forms and pages shown, the actions performed, the captions of
// labels as they change and as they are painted (on real windows; by the script host, where the
// program asks for a paint) and every message box with its title, text, style and answer. Lines are
// UTF-8; each reaches the file at once. A run of a script without a transcript file keeps none: its
// record would only grow, with a line for every file.

#include <map>
#include <string>
#include <vector>

#include "platform/CFile.h"

namespace vlq::forms {

class Label;

class Transcript {
 public:
  enum class Keeping { Lines, Nothing };

  // Keeps its lines (lines()), or records nothing at all.
  explicit Transcript(Keeping keeping = Keeping::Lines) : keeping_(keeping) {}
  // Also writes each line to the file at path (UTF-8). Throws vlq::Error when it cannot be made.
  explicit Transcript(const std::string& path);

  // A line of code-page text; converted to UTF-8.
  void add(const std::string& ansiLine);
  const std::vector<std::string>& lines() const { return lines_; }

  void formShown(const std::string& form, bool modal);
  void formHidden(const std::string& form);
  void pageShown(const std::string& form, const std::string& frame);
  // A label notified a change: its caption counts when the label is visible on a form that the
  // user sees and the caption is not the one last recorded for it (a label notifies other
  // changes too, its visibility, say): caption F_Principale L_R "Sto copiando il file numero 1".
  // Both hosts record captions so. Returns whether the caption was recorded.
  bool labelChanged(const Label& label);
  // A label's caption as it reached the screen: paint F_Principale L_R "...".
  void captionPainted(const std::string& form, const std::string& label,
                      const std::string& caption);
  void messageBox(const std::string& title, const std::string& text, int style,
                  const std::string& answer);
  // A message box that the script leaves without an answer, before the run fails.
  void messageBoxUnanswered(const std::string& title, const std::string& text, int style);

 private:
  bool captionSet(const std::string& form, const std::string& label, const std::string& caption);

  Keeping keeping_ = Keeping::Lines;
  std::vector<std::string> lines_;
  CFile file_;
  std::map<std::string, std::string> captions_;  // the caption last recorded per "form label"
};

// Quotes a text for a transcript line: "..." with \ and " escaped, CR and LF as \r and \n.
std::string quoteForTranscript(const std::string& text);

}  // namespace vlq::forms
