// The Win32 host on real windows, in this process: scripted user actions reach the models through
// the windows' own messages, the windows follow the models (texts, rows at their positions, pages
// in front, checked states), handlers' exceptions come back out of the message loop, and a modal
// form disables the other forms.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include <filesystem>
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
    Drive1.bounds = Rect{240, 360, 3000, 315};
    Dir1.bounds = Rect{240, 840, 4200, 2400};
    Dir1.onChange = [this] { ++folderChanges; };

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
  DriveList Drive1;
  FolderList Dir1;
  CommandButton Cm_Fine{*this, "Cm_Fine"};
  CommandButton Cm_Annulla{*this, "Cm_Annulla"};
  CommandButton Cm_Pagina{*this, "Cm_Pagina"};
  CommandButton Cm_Righe{*this, "Cm_Righe"};
  CommandButton Cm_Errore{*this, "Cm_Errore"};

  std::function<void()> onError;  // what Cm_Errore does
  int textChanges = 0, linkClicks = 0, cancelClicks = 0, folderChanges = 0;
};

// A host driven by a script, and one form on it.
struct HostedForm {
  explicit HostedForm(const std::string& script, const std::string& caption = "Prova")
      : host(Script::parse(script), transcript), app(host, "Prova"), form(app, files, caption) {}

  HWND formWindow() const { return FindWindowA("VlqForm", form.caption().c_str()); }

  Transcript transcript;
  Win32Host host;
  Application app;
  win32::Win32FileSystem files;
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
  win32::Win32FileSystem files;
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

}  // namespace
}  // namespace vlq::e2e
