// The Win32 host on real windows, in this process: scripted user actions reach the models through
// the windows' own messages, the windows follow the models (texts, rows at their positions, pages
// in front, checked states), handlers' exceptions come back out of the message loop, and a modal
// form disables the other forms.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/SetupRun.h"
#include "forms/Application.h"
#include "forms/ControlArray.h"
#include "forms/Controls.h"
#include "forms/DriveFolderLists.h"
#include "forms/Form.h"
#include "forms/Transcript.h"
#include "forms/script/Script.h"
#include "forms/win32/Screenshot.h"
#include "forms/win32/Win32Host.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/win32/Win32FileSystem.h"

namespace vlq::e2e {
namespace {

using namespace vlq::forms;

struct Boom {};

class ProvaForm : public Form {
 public:
  ProvaForm(Application& app, FileSystem& files, const std::string& caption)
      : Form(app, "F_Prova"), Drive1(Pagina2, "Drive1", files), Dir1(Pagina2, "Dir1", files) {
    setCaption(caption);
    bounds = Rect{0, 0, 7200, 5400};
    borderStyle = BorderStyle::FixedSingle;
    startPosition = StartPosition::CenterScreen;
    for (Frame* page : {&Pagina1, &Pagina2}) page->bounds = Rect{120, 120, 4800, 4200};
    Pagina1.setCaption("Prima");
    Pagina2.setCaption("Seconda");
    T_Nome.bounds = Rect{240, 360, 3000, 360};
    T_Nome.onChange = [this] {
      ++textChanges;
      T_Nome.setText(upper(T_Nome.text()));  // the model echoes its own change back
    };
    Ch_Scelta.bounds = Rect{240, 840, 3000, 300};
    Ch_Scelta.setCaption("Scelta");
    for (const auto& [i, option] : O_Uno) {
      option->bounds = Rect{240 + 1800 * i, 1200, 1600, 300};
      option->setCaption("Opzione " + std::to_string(i));
    }
    O_Uno(0).setValue(true);
    L_Righe.bounds = Rect{240, 1560, 3000, 1200};
    L_Righe.addItem("alfa");
    L_Righe.addItem("gamma");
    L_Link.bounds = Rect{240, 2880, 2000, 300};
    L_Link.setCaption("collegamento");
    L_Link.handPointer = true;
    L_Link.onClick = [this] { ++linkClicks; };
    L_Stato.bounds = Rect{240, 3360, 4200, 360};
    T_Stato.bounds = Rect{3700, 360, 1000, 700};
    T_Stato.multiLine = T_Stato.readOnly = true;
    T_Stato.border = false;
    Drive1.bounds = Rect{240, 360, 3000, 315};
    Dir1.bounds = Rect{240, 840, 4200, 2400};
    Dir1.onChange = [this] { ++folderChanges; };
    L_Seconda.bounds = Rect{240, 3360, 4200, 300};
    L_Seconda.setCaption("progettata");

    const auto button = [](CommandButton& b, const char* text, int left) {
      b.bounds = Rect{left, 4560, 1200, 495};
      b.setCaption(text);
    };
    button(Cm_Fine, "&Fine", 120);
    button(Cm_Annulla, "&Annulla", 1440);
    button(Cm_Pagina, "&Pagina", 2760);
    button(Cm_Righe, "&Righe", 4080);
    button(Cm_Errore, "&Errore", 5400);
    Cm_Righe.graphical = true;  // drawn by the host
    T_Nome.toolTip = "Il tuo nome";
    Cm_Fine.isDefault = true;
    Cm_Annulla.isCancel = true;
    Cm_Fine.onClick = [this] { hide(); };
    Cm_Annulla.onClick = [this] { ++cancelClicks; };
    Cm_Pagina.onClick = [this] { Pagina2.bringToFront(); };
    Cm_Righe.onClick = [this] {
      L_Righe.addItem("beta", 1);
      L_Righe.addItem("zeta");
      L_Righe.addItem("inizio", 0);
    };
    Cm_Errore.onClick = [this] {
      if (onError) onError();
    };
  }

  static std::string upper(std::string s) {
    for (char& c : s) c = upperAnsi(c);
    return s;
  }

  Frame Pagina1{*this, "Pagina1"};
  Frame Pagina2{*this, "Pagina2"};
  TextBox T_Nome{Pagina1, "T_Nome"};
  CheckBox Ch_Scelta{Pagina1, "Ch_Scelta"};
  ControlArray<OptionButton> O_Uno{Pagina1, "O_Uno", {0, 1}};
  ListBox L_Righe{Pagina1, "L_Righe"};
  Label L_Link{Pagina1, "L_Link"};
  Label L_Stato{Pagina1, "L_Stato"};
  TextBox T_Stato{Pagina1, "T_Stato"};
  DriveList Drive1;
  FolderList Dir1;
  Label L_Seconda{Pagina2, "L_Seconda"};
  CommandButton Cm_Fine{*this, "Cm_Fine"};
  CommandButton Cm_Annulla{*this, "Cm_Annulla"};
  CommandButton Cm_Pagina{*this, "Cm_Pagina"};
  CommandButton Cm_Righe{*this, "Cm_Righe"};
  CommandButton Cm_Errore{*this, "Cm_Errore"};

  std::function<void()> onError;  // what Cm_Errore does
  int textChanges = 0, linkClicks = 0, cancelClicks = 0, folderChanges = 0;
};

// A form with the design of the installer's overwrite dialog: a fixed dialog frame without a
// control box, out of the task bar, centred on its owner, grey, Arial 11.25, two borderless
// read-only texts and three buttons with access keys, none of them the default or the cancel
// button. A button keeps its index and unloads the form.
class SovrascriviForm : public Form {
 public:
  explicit SovrascriviForm(Application& app) : Form(app, "F_File") {
    setCaption("NomeFile");
    bounds = Rect{0, 0, 6090, 4290};
    borderStyle = BorderStyle::FixedDialog;
    controlBox = minButton = maxButton = showInTaskbar = false;
    startPosition = StartPosition::CenterOwner;
    font = Font{"Arial", 11.25, false};
    Label1.bounds = Rect{120, 0, 5775, 375};
    Label1.font = font;
    Label2.font = Font{"Arial", 11.25, true};
    Label1.setCaption("Il file indicato è già presente nel sistema. Sovrascriverlo?"_ansi);
    Label2.bounds = Rect{120, 360, 2775, 375};
    Label2.setCaption("Dati del file già presente:"_ansi);
    for (const auto& [i, box] : T) {
      box->bounds = Rect{120, 720 + 1560 * i, 5775, 1095};
      box->multiLine = true;
      box->readOnly = true;
      box->border = false;
      box->scrollBars = ScrollBars::Vertical;
      box->backColor = kGrey;
      box->font = font;
      box->setText("Ultima Modifica: 01/02/2003 10:20:30\r\nGrandezza File: 1.234 Byte");
    }
    const char* const captions[] = {"&Sovrascrivi", "Sovrascrivi &Tutti", "&NON Sovrascrivere"};
    for (const auto& [i, button] : Command1) {
      button->bounds = Rect{120 + 1920 * i, 3600, 1695, 615};
      button->font = Font{"Arial", i == 1 ? 12 : 11.25, true};
      button->setCaption(captions[i]);
      button->onClick = [this, index = i] {
        clicked = index;
        unload();
      };
    }
  }

  HWND window() const { return FindWindowA("VlqForm", "NomeFile"); }

  Label Label1{*this, "Label1"};
  Label Label2{*this, "Label2"};
  ControlArray<TextBox> T{*this, "T", {0, 1}};
  ControlArray<CommandButton> Command1{*this, "Command1", {0, 1, 2}};
  int clicked = -1;
};

// Two boxes of one text side by side: the read-only one drawn by the host, the other one the
// system's edit box. The button ends the showing.
class TestiForm : public Form {
 public:
  TestiForm(Application& app, const std::string& text) : Form(app, "F_Testi") {
    setCaption("Testi");
    bounds = Rect{0, 0, 10800, 4700};
    borderStyle = BorderStyle::FixedSingle;
    startPosition = StartPosition::CenterScreen;
    for (const auto& [box, left] : {std::pair{&T_Lettura, 120}, std::pair{&T_Scrittura, 5400}}) {
      box->bounds = Rect{left, 120, 5055, 3975};
      box->multiLine = true;
      box->scrollBars = ScrollBars::Vertical;
      box->font = Font{"Arial", 11.25, false};
      box->setText(text);
    }
    T_Lettura.readOnly = true;
    Cm_Fine.bounds = Rect{120, 4200, 1200, 400};
    Cm_Fine.setCaption("&Fine");
    Cm_Fine.isDefault = true;  // the focus: no caret in the edit box
    Cm_Fine.onClick = [this] { hide(); };
  }

  TextBox T_Lettura{*this, "T_Lettura"};
  TextBox T_Scrittura{*this, "T_Scrittura"};
  CommandButton Cm_Fine{*this, "Cm_Fine"};
};

// A host driven by a script, and one form on it.
struct HostedForm {
  explicit HostedForm(const std::string& script, const std::string& caption = "Prova",
                      Win32ScreenshotSettings screenshots = {})
      : host(Script::parse(script), transcript, std::move(screenshots)),
        app(host, "Prova"),
        form(app, files, caption) {}

  HWND formWindow() const { return FindWindowA("VlqForm", form.caption().c_str()); }

  Transcript transcript;
  Win32Host host;
  Application app;
  vlq::win32::Win32FileSystem files;
  ProvaForm form;
};

std::string textOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct ChildSearch {
  const char* className;
  const char* text;
  std::vector<HWND> found;
};

BOOL CALLBACK collectChild(HWND w, LPARAM p) {
  auto& s = *reinterpret_cast<ChildSearch*>(p);
  if (lstrcmpiA(classOf(w).c_str(), s.className) == 0 && (!s.text || textOf(w) == s.text))
    s.found.push_back(w);
  return TRUE;
}

// The descendants of parent of a window class (any text when text is null), in window order.
std::vector<HWND> childrenOf(HWND parent, const char* className, const char* text = nullptr) {
  ChildSearch search{className, text, {}};
  EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK countWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// The top-level windows of this thread.
int threadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

bool dark(const Rgb& c) {
  return c.red + c.green + c.blue < 3 * 96;
}

// The pixels darker than mid-grey in a place of the screenshot (screen pixels).
int darkPixels(const BmpImage& screen, const RECT& place) {
  int count = 0;
  for (int y = place.top; y < place.bottom; ++y)
    for (int x = place.left; x < place.right; ++x) count += dark(screen.pixel(x, y)) ? 1 : 0;
  return count;
}

POINT clientOrigin(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

// A control's place on the screen: its bounds (twips) in a container whose inner area is at origin.
RECT screenPlace(POINT origin, const Rect& twips) {
  return RECT{origin.x + pixelsX(twips.left), origin.y + pixelsY(twips.top),
              origin.x + pixelsX(twips.left + twips.width),
              origin.y + pixelsY(twips.top + twips.height)};
}

std::vector<std::string> listRows(HWND list) {
  std::vector<std::string> rows;
  const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
    char row[256] = {};
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
    rows.push_back(row);
  }
  return rows;
}

TEST(HostBehaviourTest, UserActionsOnTheWindowsReachTheModelAndTheWindowsFollowIt) {
  HostedForm s(
      "type T_Nome abc\n"
      "check Ch_Scelta\n"
      "click O_Uno(1)\n"
      "pick L_Righe \"gamma\"\n"
      "click L_Link\n"
      "click Cm_Righe\n"
      "key Escape\n"
      "key Enter\n");
  s.form.showModal();
  ProvaForm& f = s.form;
  // The model: the text typed, then upper-cased by its Change handler, which ran once for each.
  EXPECT_EQ(f.T_Nome.text(), "ABC");
  EXPECT_EQ(f.textChanges, 2);
  EXPECT_EQ(f.Ch_Scelta.value(), 1);
  EXPECT_TRUE(f.O_Uno(1).value());
  EXPECT_FALSE(f.O_Uno(0).value());
  EXPECT_EQ(f.linkClicks, 1);
  EXPECT_EQ(f.cancelClicks, 1);  // Escape
  EXPECT_FALSE(f.visible());     // Enter: the default button hides the form
  // The windows, hidden now but still there.
  HWND form = s.formWindow();
  ASSERT_TRUE(form);
  const auto edits = childrenOf(form, "Edit");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(textOf(edits[0]), "ABC");
  EXPECT_EQ(SendMessageA(childrenOf(form, "Button", "Scelta").at(0), BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_EQ(SendMessageA(childrenOf(form, "Button", "Opzione 0").at(0), BM_GETCHECK, 0, 0),
            BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(childrenOf(form, "Button", "Opzione 1").at(0), BM_GETCHECK, 0, 0),
            BST_CHECKED);
  // The rows inserted at the model's positions; the selection moved with its row.
  HWND list = childrenOf(form, "ListBox").at(0);
  EXPECT_EQ(listRows(list), (std::vector<std::string>{"inizio", "alfa", "beta", "gamma", "zeta"}));
  EXPECT_EQ(f.L_Righe.listIndex(), 3);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
}

TEST(HostBehaviourTest, AnAccessKeyPressesItsButtonAndAToolTipShowsItsText) {
  HostedForm s("click Cm_Errore\nclick Cm_Fine\n");
  std::string tip;
  s.form.onError = [&] {
    // Alt+R, as TranslateMessage gives it to the form's loop: the graphical button "&Righe".
    PostMessageA(s.formWindow(), WM_SYSCHAR, 'r', 1 | (1 << 29));
    HWND edit = childrenOf(s.formWindow(), "Edit").at(0);
    for (HWND tips = nullptr; (tips = FindWindowExA(nullptr, tips, TOOLTIPS_CLASSA, nullptr));) {
      if (GetWindow(tips, GW_OWNER) != s.formWindow()) continue;
      char text[128] = {};
      TOOLINFOA info{};
      info.cbSize = TTTOOLINFOA_V2_SIZE;
      info.hwnd = s.formWindow();
      info.uId = reinterpret_cast<UINT_PTR>(edit);
      info.lpszText = text;
      SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
      tip = text;
    }
  };
  s.form.showModal();
  EXPECT_EQ(s.form.L_Righe.listCount(), 5);
  EXPECT_EQ(tip, "Il tuo nome");
}

TEST(HostBehaviourTest, APageBroughtToTheFrontIsTheFrontWindow) {
  HostedForm s("click Cm_Pagina\nclick Cm_Fine\n");
  s.form.showModal();
  HWND form = s.formWindow();
  HWND front = nullptr;
  for (HWND child = GetWindow(form, GW_CHILD); child && !front;
       child = GetWindow(child, GW_HWNDNEXT))
    if (classOf(child) == "VlqFrame") front = child;
  ASSERT_TRUE(front);
  EXPECT_EQ(textOf(front), "Seconda");
  EXPECT_EQ(s.transcript.lines(),
            (std::vector<std::string>{"show F_Prova modal", "page F_Prova Pagina1",
                                      "window F_Prova caption=\"Prova\" client=" +
                                          s.transcript.lines().at(2).substr(
                                              s.transcript.lines().at(2).find("client=") + 7),
                                      "action click Cm_Pagina", "page F_Prova Pagina2",
                                      "action click Cm_Fine", "hide F_Prova"}));
}

TEST(HostBehaviourTest, APageBehindTheFrontOneGetsItsWindowsWhenItComesToTheFront) {
  HostedForm s("click Cm_Errore\nclick Cm_Pagina\nclick Cm_Errore\nclick Cm_Fine\n");
  // At each look: the windows on the first page (its text box) and on the second (the drive
  // list), and the drives the list offers.
  std::vector<std::size_t> edits, combos;
  LRESULT drives = 0;
  s.form.onError = [&] {
    HWND form = s.formWindow();
    edits.push_back(childrenOf(FindWindowExA(form, nullptr, "VlqFrame", "Prima"), "Edit").size());
    const auto lists = childrenOf(FindWindowExA(form, nullptr, "VlqFrame", "Seconda"), "ComboBox");
    combos.push_back(lists.size());
    if (!lists.empty()) drives = SendMessageA(lists[0], CB_GETCOUNT, 0, 0);
  };
  // A caption changed once the windows are made, while the page is behind, is recorded as painted
  // when the page shows it.
  s.form.load();
  s.form.L_Seconda.setCaption("cambiata");
  s.form.showModal();
  EXPECT_EQ(edits, (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(combos, (std::vector<std::size_t>{0, 1}));
  EXPECT_GT(drives, 0);
  const auto& lines = s.transcript.lines();
  const auto page = std::find(lines.begin(), lines.end(), "page F_Prova Pagina2");
  EXPECT_NE(std::find(page, lines.end(), "paint F_Prova L_Seconda \"cambiata\""), lines.end());
}

TEST(HostBehaviourTest, AHandlersExceptionLeavesTheMessageLoopToTheCaller) {
  HostedForm s("click Cm_Errore\n");
  s.form.onError = [] { throw Boom{}; };
  EXPECT_THROW(s.form.showModal(), Boom);
  // The end of the program leaves the same way.
  HostedForm t("click Cm_Errore\n", "Prova 2");
  t.form.onError = [&] { t.app.end(); };
  EXPECT_THROW(t.form.showModal(), EndProgram);
}

TEST(HostBehaviourTest, TheFolderListOpensFoldersByDoubleClicksOnItsRows) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::filesystem::path root = std::filesystem::path(temp) / "vlq-host-folders";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "uno" / "due" / "tre");
  std::filesystem::create_directories(root / "altro");
  const std::string target = (root / "uno" / "due").string();
  HostedForm s("click Cm_Pagina\nfolder Dir1 " + target + "\nclick Cm_Fine\n");
  s.form.Dir1.setPath(root.string());
  s.form.folderChanges = 0;
  s.form.showModal();
  EXPECT_TRUE(equalsNoCase(s.form.Dir1.path(), target)) << s.form.Dir1.path();
  EXPECT_EQ(s.form.folderChanges, 2);  // uno, then due
  std::vector<std::string> labels;
  for (const auto& row : s.form.Dir1.rows()) labels.push_back(row.label);
  EXPECT_EQ(labels.back(), "tre");
  HWND form = s.formWindow();
  std::vector<std::string> shown;
  for (HWND list : childrenOf(form, "ListBox"))
    if (GetWindowLongA(list, GWL_STYLE) & LBS_OWNERDRAWFIXED) shown = listRows(list);
  EXPECT_EQ(shown, labels);
}

TEST(HostBehaviourTest, TheDriveListOffersTheMachinesDrives) {
  vlq::win32::Win32FileSystem files;
  std::vector<std::string> drives;
  for (const char d : files.drives()) drives.push_back(std::string(1, lowerAnsi(d)) + ":");
  ASSERT_FALSE(drives.empty());
  HostedForm s("click Cm_Pagina\ndrive Drive1 " + drives.back() + "\nclick Cm_Fine\n");
  s.form.showModal();
  EXPECT_EQ(s.form.Drive1.drive(), drives.back());
  HWND combo = childrenOf(s.formWindow(), "ComboBox").at(0);
  std::vector<std::string> shown;
  for (WPARAM i = 0; i < static_cast<WPARAM>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
    char item[16] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    shown.push_back(item);
  }
  EXPECT_EQ(shown, drives);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), static_cast<LRESULT>(drives.size() - 1));
}

TEST(HostBehaviourTest, AClickableLabelShowsTheHandPointer) {
  HostedForm s("click Cm_Errore\nclick Cm_Fine\n");
  bool hand = false;
  s.form.onError = [&] {
    HWND page = childrenOf(s.formWindow(), "VlqFrame", "Prima").at(0);
    POINT over{pixelsX(240 + 100), pixelsY(2880 + 150)};  // inside L_Link
    ClientToScreen(page, &over);
    SetCursorPos(over.x, over.y);
    SendMessageA(page, WM_SETCURSOR, reinterpret_cast<WPARAM>(page),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    hand = GetCursor() == LoadCursor(nullptr, IDC_HAND);
  };
  s.form.showModal();
  EXPECT_TRUE(hand);
}

TEST(HostBehaviourTest, AModalFormDisablesTheOtherFormsUntilItEnds) {
  HostedForm s("click Cm_Errore\nclick Cm_Fine\n", "Davanti");
  ProvaForm behind(s.app, s.files, "Dietro");
  behind.startPosition = StartPosition::CenterScreen;
  behind.show();
  HWND behindWindow = FindWindowA("VlqForm", "Dietro");
  ASSERT_TRUE(behindWindow);
  bool disabledMeanwhile = false;
  HWND owner = nullptr;
  s.form.onError = [&] {
    disabledMeanwhile = !IsWindowEnabled(behindWindow);
    owner = GetWindow(s.formWindow(), GW_OWNER);
  };
  s.form.showModal();
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_EQ(owner, behindWindow);
  EXPECT_TRUE(IsWindowEnabled(behindWindow));
}

TEST(HostBehaviourTest, NewTextsAreOnTheScreenBeforeAnyMessageIsHandled) {
  const std::string folder = screenshotFolder("host-new-texts");
  HostedForm s("click Cm_Errore\nclick Cm_Fine\n");
  ProvaForm& f = s.form;
  const std::pair<const Control*, const char*> changed[] = {
      {&f.L_Stato, "label"}, {&f.T_Stato, "read-only text"}, {&f.T_Nome, "edit box"}};
  std::vector<int> darkBefore, darkAfter;
  f.onError = [&] {
    // No message is handled from the changes to the pictures, as in a long install run.
    CreateDirectoryA(folder.c_str(), nullptr);
    forms::win32::saveScreenshot(folder + "\\before.bmp");
    f.L_Stato.setCaption("Sto copiando il file numero 1");
    f.T_Stato.setText("Sto copiando");
    f.T_Nome.setText("WWWWWWWW");
    forms::win32::saveScreenshot(folder + "\\after.bmp");
    const POINT page = clientOrigin(childrenOf(s.formWindow(), "VlqFrame", "Prima").at(0));
    const BmpImage before = BmpImage::load(folder + "\\before.bmp");
    const BmpImage after = BmpImage::load(folder + "\\after.bmp");
    for (const auto& [control, name] : changed) {
      darkBefore.push_back(darkPixels(before, screenPlace(page, control->bounds)));
      darkAfter.push_back(darkPixels(after, screenPlace(page, control->bounds)));
    }
  };
  f.showModal();
  ASSERT_EQ(darkAfter.size(), std::size(changed));
  for (std::size_t i = 0; i < std::size(changed); ++i)
    EXPECT_GT(darkAfter[i], darkBefore[i] + 50) << changed[i].second;
}

// A run of changes with no message handled between them, as in an install run: the first is
// painted at once, the next ones only when the host is asked or a message box opens; the
// transcript still records each.
TEST(HostBehaviourTest, ALabelChangedInARowIsPaintedAtAHumanRateAndBeforeAMessageBox) {
  HostedForm s("click Cm_Errore\nanswer OK\nclick Cm_Fine\n");
  ProvaForm& f = s.form;
  constexpr int kChanges = 100;
  bool waited = false;
  f.onError = [&] {
    for (int i = 1; i <= kChanges; ++i) f.L_Stato.setCaption("file " + std::to_string(i));
    waited = s.host.hasPendingPaints();
    s.host.paintPending();
    EXPECT_FALSE(s.host.hasPendingPaints());
    f.L_Stato.setCaption("fine");
    s.app.msgBox("Fatto");
  };
  f.showModal();
  std::vector<std::string> captions, recorded, paints;
  for (int i = 1; i <= kChanges; ++i) captions.push_back("\"file " + std::to_string(i) + "\"");
  captions.push_back("\"fine\"");
  const std::string captionLine = "caption F_Prova L_Stato ", paintLine = "paint F_Prova L_Stato ";
  std::size_t paintsBeforeMessage = 0;
  for (const std::string& line : s.transcript.lines()) {
    if (line.starts_with(captionLine)) recorded.push_back(line.substr(captionLine.size()));
    if (line.starts_with(paintLine)) paints.push_back(line.substr(paintLine.size()));
    if (line.starts_with("msgbox ")) paintsBeforeMessage = paints.size();
  }
  EXPECT_EQ(recorded, captions);
  EXPECT_TRUE(waited);
  ASSERT_GE(paints.size(), 3u);
  EXPECT_LT(paints.size(), captions.size());
  EXPECT_EQ(paints.front(), "\"file 1\"");
  EXPECT_NE(std::find(paints.begin(), paints.end(), "\"file 100\""), paints.end());
  EXPECT_EQ(paints.back(), "\"fine\"");
  EXPECT_EQ(paintsBeforeMessage, paints.size());
}

TEST(HostBehaviourTest, ADialogMadeAnewForEachShowingAndUnloadedByAButtonLeavesNoWindow) {
  HostedForm s("");
  s.form.show();  // the owner
  const int windowsBefore = threadWindows();
  // Each button in turn by its access key (Alt+S, Alt+T, Alt+N), as a user presses it.
  const char keys[] = {'s', 't', 'n'};
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    auto dialog = std::make_unique<SovrascriviForm>(s.app);
    HWND shown = nullptr;
    dialog->onResize = [&] {
      shown = dialog->window();
      PostMessageA(shown, WM_SYSCHAR, keys[round % 3], 1 | (1 << 29));
    };
    dialog->showModal();
    EXPECT_EQ(dialog->clicked, round % 3);
    EXPECT_FALSE(dialog->loaded());
    dialog.reset();  // right after its unload, as the install run does
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(threadWindows(), windowsBefore);
  }
}

TEST(HostBehaviourTest, TheOverwriteDialogIsAFixedDialogCentredOnItsOwnerOutOfTheTaskBar) {
  const std::string folder = screenshotFolder("host-overwrite-dialog");
  // Enter and Escape press nothing: the dialog has neither a default nor a cancel button.
  HostedForm s("screenshot overwrite-dialog\nkey Enter\nkey Escape\nclick Command1(0)\n",
               "Proprietario", Win32ScreenshotSettings{folder, false});
  s.form.startPosition = StartPosition::Manual;  // away from the screen's centre
  s.form.bounds.left = s.form.bounds.top = 300;
  s.form.show();
  SovrascriviForm dialog(s.app);
  LONG style = 0, exStyle = 0;
  HWND owner = nullptr;
  RECT dialogRect{}, ownerRect{};
  POINT client{};  // the dialog's inner area on the screen
  dialog.onResize = [&] {
    client = clientOrigin(dialog.window());
    style = GetWindowLongA(dialog.window(), GWL_STYLE);
    exStyle = GetWindowLongA(dialog.window(), GWL_EXSTYLE);
    owner = GetWindow(dialog.window(), GW_OWNER);
    GetWindowRect(dialog.window(), &dialogRect);
    GetWindowRect(s.formWindow(), &ownerRect);
  };
  dialog.showModal();
  EXPECT_EQ(dialog.clicked, 0);
  EXPECT_EQ(style & WS_SYSMENU, 0);  // no system menu, no close box
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_EQ(style & WS_DLGFRAME, WS_DLGFRAME);
  EXPECT_EQ(exStyle & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME);
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0);  // an owned window without it stays out of the task bar
  EXPECT_EQ(owner, s.formWindow());
  EXPECT_NEAR(dialogRect.left + dialogRect.right, ownerRect.left + ownerRect.right, 2);
  EXPECT_NEAR(dialogRect.top + dialogRect.bottom, ownerRect.top + ownerRect.bottom, 2);

  // The picture: the grey dialog, its texts drawn on grey without a border, and the caption of
  // Command1(1) ("Sovrascrivi &Tutti", too wide for one line) on two lines.
  const BmpImage screen = BmpImage::load(folder + "\\overwrite-dialog.bmp");
  EXPECT_EQ(screen.pixel(client.x + pixelsX(60), client.y + pixelsY(3450)), (Rgb{192, 192, 192}));
  EXPECT_EQ(screen.pixel(client.x + pixelsX(5000), client.y + pixelsY(1700)), (Rgb{192, 192, 192}));
  RECT caption = screenPlace(client, dialog.Command1(1).bounds);
  InflateRect(&caption, -4, -4);  // inside the button's edges
  int captionRows = 0;
  for (RECT row = caption; row.top < caption.bottom; ++row.top)
    captionRows += darkPixels(screen, RECT{row.left, row.top, row.right, row.top + 1}) > 0 ? 1 : 0;
  EXPECT_GT(captionRows, pixelsY(12 * 20) * 3 / 2);  // more than one line of 12 points
}

TEST(HostBehaviourTest, AReadOnlyTextLooksAsTheSystemsEditBoxShowsIt) {
  const std::string folder = screenshotFolder("host-read-only-text");
  // Words that fit, words that go down, tabs, empty lines, code-page letters. (Wine's edit box
  // breaks a word wider than the whole line one character early, and some lines erratically at
  // other widths: such lines are left out.)
  const std::string text =
      "Demo Editor 1.00\r\n\r\nUn piccolo editor di esempio, che mostra come si presenta un "
      "pacchetto di installazione preparato con VLQ-Setup.\r\n\r\nIl programma sarà installato "
      "nella cartella scelta.\r\nRiga 1\tcon tab\te breve.\r\nnel menu di avvio; potrà aprire i "
      "documenti con estensione .vdm e .vdt."_ansi;
  Transcript transcript;
  Win32Host host(Script::parse("screenshot testi\nclick Cm_Fine\n"), transcript,
                 Win32ScreenshotSettings{folder, false});
  Application app(host, "Prova");
  TestiForm form(app, text);
  form.showModal();
  HWND window = FindWindowA("VlqForm", "Testi");
  const auto drawn = childrenOf(window, "VlqText");
  const auto edit = childrenOf(window, "Edit");
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(edit.size(), 1u);
  EXPECT_EQ(GetWindowTextLengthA(drawn[0]), static_cast<int>(text.size()));  // its window text
  RECT a, b;
  GetWindowRect(drawn[0], &a);
  GetWindowRect(edit[0], &b);
  ASSERT_EQ(a.right - a.left, b.right - b.left);
  ASSERT_EQ(a.bottom - a.top, b.bottom - b.top);
  const BmpImage screen = BmpImage::load(folder + "\\testi.bmp");
  int differing = 0;
  for (int y = 0; y < a.bottom - a.top; ++y)
    for (int x = 0; x < a.right - a.left; ++x)
      differing +=
          screen.pixel(a.left + x, a.top + y) == screen.pixel(b.left + x, b.top + y) ? 0 : 1;
  EXPECT_EQ(differing, 0);
  EXPECT_GT(darkPixels(screen, a), 1000);  // the text is there
}

TEST(HostBehaviourTest, AParagraphOf200000CharactersShowsFromItsStartAndScrollsByPages) {
  const std::string folder = screenshotFolder("host-long-paragraph");
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += "parola" + std::to_string(i) + " ";
  text.resize(200000);
  Transcript transcript;
  Win32Host host(Script::parse("screenshot lungo\nclick Cm_Fine\n"), transcript,
                 Win32ScreenshotSettings{folder, false});
  Application app(host, "Prova");
  TestiForm form(app, "");
  form.load();
  form.T_Lettura.setText(text);
  form.showModal();
  HWND box = childrenOf(FindWindowA("VlqForm", "Testi"), "VlqText").at(0);
  EXPECT_EQ(GetWindowTextLengthA(box), 200000);
  // The first line, "parola0 parola1 ...", in the top left corner of the box.
  const BmpImage screen = BmpImage::load(folder + "\\lungo.bmp");
  RECT r;
  GetWindowRect(box, &r);
  EXPECT_GT(
      darkPixels(screen, RECT{r.left + 2, r.top + 2, r.left + pixelsX(1500), r.top + pixelsY(300)}),
      50);
  // Page Down moves by the lines in view, End to the last page.
  const auto position = [&] {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(box, SB_VERT, &info);
    return info;
  };
  const SCROLLINFO start = position();
  EXPECT_EQ(start.nPos, 0);
  EXPECT_GT(start.nMax, 2000);  // some 4000 lines of about 50 characters
  SendMessageA(box, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(position().nPos, static_cast<int>(start.nPage));
  SendMessageA(box, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(position().nPos, start.nMax - static_cast<int>(start.nPage) + 1);
}

}  // namespace
}  // namespace vlq::e2e
