// The forms model: option groups, list order, front-to-back order, and the script host's actions,
// answers, refusals and transcript.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "forms/Application.h"
#include "forms/ControlArray.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/script/ScriptHost.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"

namespace vlq::forms {
namespace {

// A small form with two pages and a few controls.
class SampleForm : public Form {
 public:
  explicit SampleForm(Application& app) : Form(app, "F_Sample") {
    OK.isDefault = true;
    Quit.isCancel = true;
    OK.onClick = [this] { ++okClicks; };
    Quit.onClick = [this] {
      if (this->app().msgBox("Esci?", msgbox::YesNo | msgbox::Question, "Domanda") ==
          msgbox::AnswerYes)
        this->app().end();
    };
    Next.onClick = [this] { Page(1).bringToFront(); };
    Done.onClick = [this] { hide(); };
    for (const auto& [index, option] : Choice) option->onClick = [this, i = index] { chosen = i; };
  }

  CommandButton OK{*this, "OK"};
  CommandButton Quit{*this, "Quit"};
  CommandButton Next{*this, "Next"};
  CommandButton Done{*this, "Done"};
  ControlArray<Frame> Page{*this, "Page", {0, 1}};
  ControlArray<OptionButton> Choice{
      [this](int) -> Container& { return Page(0); }, "Choice", {0, 1, 3}};
  OptionButton Other{Page(1), "Other"};
  ListBox Names{Page(0), "Names"};
  TextBox Name{Page(0), "Name"};

  int okClicks = 0;
  int chosen = -1;
};

struct ScriptedRun {
  explicit ScriptedRun(const std::string& script)
      : host(Script::parse(script), transcript), app(host, "Setup"), form(app) {}
  // Shows the form modally; returns whether the program ended.
  bool showModal() {
    try {
      form.showModal();
      return false;
    } catch (const EndProgram&) {
      return true;
    }
  }
  Transcript transcript;
  ScriptHost host;
  Application app;
  SampleForm form;
};

TEST(FormsModel, OptionButtonsAreGroupedByContainer) {
  ScriptedRun run("");
  run.form.Choice(0).setValue(true);
  run.form.Other.setValue(true);  // another container: the first group keeps its choice
  run.form.Choice(3).setValue(true);
  EXPECT_FALSE(run.form.Choice(0).value());
  EXPECT_TRUE(run.form.Choice(3).value());
  EXPECT_TRUE(run.form.Other.value());
  EXPECT_EQ(run.form.chosen, 3);
  EXPECT_FALSE(run.form.Choice.contains(2));
}

TEST(FormsModel, ListInsertsAtPositionOrSortedPlace) {
  ScriptedRun run("");
  ListBox& list = run.form.Names;
  list.addItem("b");
  list.addItem("a", 0);
  list.addItem("c", 1);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"a", "c", "b"}));
  // A host keeping a copy learns of each change and of the row the last one inserted.
  EXPECT_EQ(list.rowChanges(), 3u);
  EXPECT_EQ(list.lastInsertedRow(), 1);
  EXPECT_THROW(list.addItem("x", 9), Error);
  EXPECT_EQ(list.rowChanges(), 3u);
  list.clear();
  EXPECT_EQ(list.rowChanges(), 4u);
  EXPECT_EQ(list.lastInsertedRow(), -1);

  ListBox sorted(run.form.Page(0), "Sorted");
  sorted.sorted = true;
  for (const char* item : {".xyz", ".ABC", ".XYZ", ".b"}) sorted.addItem(item);
  EXPECT_EQ(sorted.items(), (std::vector<std::string>{".ABC", ".b", ".xyz", ".XYZ"}));
  EXPECT_EQ(sorted.lastInsertedRow(), 1);
}

TEST(FormsModel, AUserClickOnTheSelectedRowRaisesClickAgain) {
  ScriptedRun run("");
  ListBox& list = run.form.Names;
  int clicks = 0;
  list.onClick = [&] { ++clicks; };
  list.addItem("uno");
  list.addItem("due");
  list.click(1);
  list.click(1);
  list.setListIndex(1);  // a program's assignment that changes nothing raises nothing
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(list.listIndex(), 1);
}

TEST(FormsModel, BringToFrontReordersSiblings) {
  ScriptedRun run("");
  EXPECT_EQ(run.form.children()[4], &run.form.Page(0));
  run.form.Page(1).bringToFront();
  EXPECT_EQ(run.form.children().front(), &run.form.Page(1));
}

TEST(ScriptHost, AnUnknownControlFailsAfterTheActionsBeforeIt) {
  ScriptedRun run("click Choice(1)\nclick Nobody\n");
  try {
    run.showModal();
    ADD_FAILURE() << "no failure";
  } catch (const ScriptFailure& f) {
    EXPECT_NE(f.message.find("script line 2"), std::string::npos) << f.message;
    EXPECT_NE(f.message.find("no control Nobody"), std::string::npos) << f.message;
  }
  EXPECT_EQ(run.form.chosen, 1);
}

TEST(ScriptHost, WalksPagesAndEndsOnTheQuitAnswer) {
  ScriptedRun run(
      "# comments and blank lines are skipped\n"
      "\n"
      "key Enter\n"
      "type Name Però\n"
      "click Next\n"
      "key Escape\n"
      "answer No\n"
      "key Escape\n"
      "answer Yes\n");
  EXPECT_TRUE(run.showModal());
  EXPECT_EQ(run.form.okClicks, 1);
  EXPECT_EQ(run.form.Name.text(), "Però"_ansi);
  const auto& lines = run.transcript.lines();
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("show F_Sample modal"));
  EXPECT_TRUE(has("page F_Sample Page(0)"));
  EXPECT_TRUE(has("page F_Sample Page(1)"));
  EXPECT_TRUE(has("msgbox title=\"Domanda\" text=\"Esci?\" style=36 answer=No"));
  EXPECT_TRUE(has("msgbox title=\"Domanda\" text=\"Esci?\" style=36 answer=Yes"));
}

TEST(ScriptHost, RefusesWhatAUserCouldNotDo) {
  struct Case {
    const char* script;
    const char* fault;
  };
  const Case cases[] = {
      {"", "script ended"},                             // the form waits, the script is over
      {"key Escape\n", "has no answer"},                // a message box without an answer
      {"key Escape\nanswer OK\n", "has no button OK"},  // an answer the box does not offer
      {"answer Yes\n", "no message box"},               // an answer with no box open
      {"click Other\n", "cannot be reached"},           // a control on a page behind another
      {"type Names x\n", "cannot take"},                // the wrong action for the kind
      {"pick Names 5\n", "no row"},
      {"pick Names 99999999999\n", "no row"},
      {"frobnicate OK\n", "unknown action"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      ScriptedRun run(c.script);
      run.showModal();
      ADD_FAILURE() << "no failure";
    } catch (const ScriptFailure& f) {
      EXPECT_NE(f.message.find(c.fault), std::string::npos) << f.message;
    }
  }
}

TEST(ScriptHost, AMessageBoxLeftUnansweredIsTheTranscriptsLastLine) {
  // No answer at all, and an answer with a button that the box does not have.
  for (const char* script : {"key Escape\n", "key Escape\nanswer OK\n"}) {
    SCOPED_TRACE(script);
    ScriptedRun run(script);
    EXPECT_THROW(run.showModal(), ScriptFailure);
    EXPECT_EQ(run.transcript.lines().back(),
              "msgbox title=\"Domanda\" text=\"Esci?\" style=36 unanswered");
  }
}

TEST(ScriptHost, RecordsEachNewCaptionOfAVisibleLabelOnAVisibleForm) {
  ScriptedRun run("click OK\nclick Done\n");
  Label status(run.form, "Status");
  Label hidden(run.form.Page(0), "Hidden");
  hidden.setVisible(false);
  status.setCaption("prima");  // the form is not shown yet
  run.form.OK.onClick = [&] {
    status.setCaption("uno");
    status.setVisible(false);
    status.setCaption("dietro");  // not seen
    status.setCaption("uno");
    status.setVisible(true);  // the caption recorded last: no line
    hidden.setCaption("nascosta");
    status.setCaption("due \"2\"");
    status.setCaption("uno");
  };
  EXPECT_FALSE(run.showModal());
  std::vector<std::string> captions;
  for (const std::string& line : run.transcript.lines())
    if (line.starts_with("caption ")) captions.push_back(line);
  EXPECT_EQ(captions, (std::vector<std::string>{"caption F_Sample Status \"uno\"",
                                                "caption F_Sample Status \"due \\\"2\\\"\"",
                                                "caption F_Sample Status \"uno\""}));
}

// A request to paint records each caption recorded since the last request, once, as it stands; a
// label hidden since then, or on a form hidden since then, is not painted.
TEST(ScriptHost, APaintRequestRecordsTheCaptionsChangedSinceTheLastOne) {
  ScriptedRun run("click OK\n");
  Label status(run.form, "Status");
  Label note(run.form, "Note");
  run.form.OK.onClick = [&] {
    status.setCaption("uno");
    status.setCaption("due");
    note.setCaption("nota");
    note.setVisible(false);
    run.host.paintPending();
    run.host.paintPending();  // nothing changed since
    status.setCaption("tre");
    run.host.paintPending();
    status.setCaption("quattro");
    run.form.hide();  // ends the modal showing
    run.host.paintPending();
  };
  EXPECT_FALSE(run.showModal());
  std::vector<std::string> paints;
  for (const std::string& line : run.transcript.lines())
    if (line.starts_with("paint ")) paints.push_back(line);
  EXPECT_EQ(paints, (std::vector<std::string>{"paint F_Sample Status \"due\"",
                                              "paint F_Sample Status \"tre\""}));
}

TEST(ScriptHost, AFormMadeAnewAfterItsUnloadIsShownAsANewOne) {
  Transcript transcript;
  ScriptHost host(Script::parse("click Done\nclick Done\nclick Done\n"), transcript);
  Application app(host, "Setup");
  for (int round = 0; round < 3; ++round) {
    // Made for one showing, unloaded by its button, destroyed (the next one may take its place).
    auto form = std::make_unique<SampleForm>(app);
    form->Done.onClick = [&f = *form] { f.unload(); };
    form->showModal();
    EXPECT_FALSE(form->loaded());
  }
  // Each showing records its first page: nothing of the form before it was kept.
  const auto& lines = transcript.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "page F_Sample Page(0)"), 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "unload F_Sample"), 3);
}

TEST(ScriptHost, ADisabledButtonCannotBePressed) {
  ScriptedRun run("click OK\n");
  run.form.OK.setEnabled(false);
  EXPECT_THROW(run.showModal(), ScriptFailure);
  EXPECT_EQ(run.form.okClicks, 0);
}

TEST(ScriptHost, ModalEndsWhenTheFormHides) {
  ScriptedRun run("click Done\n");
  EXPECT_FALSE(run.showModal());
  EXPECT_FALSE(run.form.visible());
  EXPECT_TRUE(run.host.script().empty());
}

}  // namespace
}  // namespace vlq::forms
