#include "forms/Transcript.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"

namespace vlq::forms {

Transcript::Transcript(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) throw Error("cannot write the transcript " + path);
}

void Transcript::add(const std::string& ansiLine) {
  if (keeping_ == Keeping::Nothing) return;
  lines_.push_back(ansiToUtf8(ansiLine));
  if (file_) {
    std::fwrite(lines_.back().data(), 1, lines_.back().size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
  }
}

void Transcript::formShown(const std::string& form, bool modal) {
  add("show " + form + (modal ? " modal" : ""));
}

void Transcript::formHidden(const std::string& form) {
  add("hide " + form);
}

void Transcript::pageShown(const std::string& form, const std::string& frame) {
  add("page " + form + " " + frame);
}

bool Transcript::captionSet(const std::string& form, const std::string& label,
                            const std::string& caption) {
  if (keeping_ == Keeping::Nothing) return false;
  std::string& last = captions_[form + " " + label];
  if (last == caption) return false;
  last = caption;
  add("caption " + form + " " + label + " " + quoteForTranscript(caption));
  return true;
}

bool Transcript::labelChanged(const Label& label) {
  const Form& form = label.form();
  return form.visible() && label.visible() &&
         captionSet(form.name(), label.qualifiedName(), label.caption());
}

void Transcript::captionPainted(const std::string& form, const std::string& label,
                                const std::string& caption) {
  if (keeping_ == Keeping::Nothing) return;
  add("paint " + form + " " + label + " " + quoteForTranscript(caption));
}

namespace {

std::string messageBoxLine(const std::string& title, const std::string& text, int style) {
  return "msgbox title=" + quoteForTranscript(title) + " text=" + quoteForTranscript(text) +
         " style=" + std::to_string(style);
}

}  // namespace

void Transcript::messageBox(const std::string& title, const std::string& text, int style,
                            const std::string& answer) {
  add(messageBoxLine(title, text, style) + " answer=" + answer);
}

void Transcript::messageBoxUnanswered(const std::string& title, const std::string& text,
                                      int style) {
  add(messageBoxLine(title, text, style) + " unanswered");
}

std::string quoteForTranscript(const std::string& text) {
  std::string out = "\"";
  // The backslash is escaped too, which keeps the result unambiguous: a line end becomes \n, but a
  // backslash followed by the letter n becomes \\n.
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace vlq::forms
