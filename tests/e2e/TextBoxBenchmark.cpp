// How long the Win32 host takes to show long texts in a multi-line read-only text box, as the
// wizard's description and contract pages have them: one long paragraph, and many short lines.
// A program of its own, run by hand under Wine: text_box_benchmark.exe [characters...]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Win32Host.h"

namespace {

using namespace vlq::forms;

class PaginaForm : public Form {
 public:
  explicit PaginaForm(Application& app) : Form(app, "F_Pagina") {
    bounds = Rect{0, 0, 8340, 5535};
    borderStyle = BorderStyle::FixedSingle;
    startPosition = StartPosition::CenterScreen;
    Fr.bounds = Rect{2880, 240, 5295, 4455};
    T_Testo.bounds = Rect{120, 360, 5055, 3975};
    T_Testo.multiLine = true;
    T_Testo.readOnly = true;
    T_Testo.scrollBars = ScrollBars::Vertical;
    T_Testo.font = Font{"Arial", 11.25, false};
  }
  Frame Fr{*this, "Fr"};
  TextBox T_Testo{Fr, "T_Testo"};
};

// Words of a contract, wrapped by the box itself.
std::string paragraph(std::size_t length) {
  static const char* const words[] = {"il ",  "contratto ", "di ",        "utilizzo ",
                                      "del ", "programma ", "installato "};
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) text += words[i % 7];
  text.resize(length);
  return text;
}

std::string shortLines(std::size_t length) {
  std::string text;
  for (int i = 0; text.size() < length; ++i)
    text += "Riga " + std::to_string(i) + " del contratto di utilizzo del programma.\r\n";
  return text;
}

// Milliseconds from setting the text on the loaded, hidden form to the end of its first paint.
DWORD timeShowing(const std::string& text) {
  Win32Host host;
  Application app(host, "Prova");
  PaginaForm form(app);
  form.load();
  const DWORD start = GetTickCount();
  form.T_Testo.setText(text);
  form.show();
  const DWORD took = GetTickCount() - start;
  form.unload();
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::strtoul(argv[i], nullptr, 10));
  if (lengths.empty()) lengths = {20000, 200000, 5000000};
  for (const std::size_t length : lengths) {
    std::printf("%9zu characters, one paragraph: %6lu ms\n", length,
                timeShowing(paragraph(length)));
    std::printf("%9zu characters, short lines:   %6lu ms\n", length,
                timeShowing(shortLines(length)));
    std::fflush(stdout);
  }
  return 0;
}
