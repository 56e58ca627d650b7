// A scripted run that cannot go on ends at once, never waits: a non-zero exit code and the reason
// on the standard error; a message box left unanswered ends the transcript.

#include <gtest/gtest.h>

#include "e2e/SetupRun.h"

namespace vlq::e2e {
namespace {

struct FailureCase {
  const char* name;
  const char* script;
  const char* reason;           // part of the message
  bool quitUnanswered = false;  // the transcript ends on the quit question left unanswered
};

const char* const kQuitUnanswered =
    "msgbox title=\"Vuoi interrompere l'installazione di Prova\" text=\"Sei sicuro di voler "
    "abbandonare l'installazione? In ogni caso non sono ancora stati copiati files nel sistema. "
    "Potrai riprendere l'installazione quando vorrai.\" style=4 unanswered";

class ScriptFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScriptFailureTest, EndsTheRunWithTheReason) {
  const FailureCase& c = GetParam();
  SetupCase run(std::string("failure-") + c.name);
  run.writeFile("setup.in1", settingsFile("Prova", 0));
  const SetupResult result = run.run(c.script);
  ASSERT_FALSE(result.timedOut) << result.dump();
  EXPECT_EQ(result.exitCode, 2u) << result.dump();
  EXPECT_NE(result.errorOutput.find(c.reason), std::string::npos) << result.dump();
  if (c.quitUnanswered) {
    ASSERT_FALSE(result.transcript.empty());
    EXPECT_EQ(result.transcript.back(), kQuitUnanswered) << result.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ScriptFailureTest,
    ::testing::Values(
        FailureCase{"ScriptEnds", "click Cm_Avanti\n",
                    "the script ended while F_S waits for the user"},
        FailureCase{"NoAnswer", "click Cm_Esci\nclick Cm_Avanti\n",
                    "a message box has no answer in the script", true},
        FailureCase{"WrongButton", "click Cm_Esci\nanswer OK\n", "has no button OK", true},
        // The back button is disabled on the first page.
        FailureCase{"DisabledButton", "click Cm_Dietro\n", "Cm_Dietro cannot be reached"},
        // The group page lies behind the folder page.
        FailureCase{"HiddenPage", "type T_NomeGruppo Gruppo\n", "T_NomeGruppo cannot be reached"},
        FailureCase{"NoSuchControl", "click Cm_Nessuno\n", "F_S has no control Cm_Nessuno"},
        FailureCase{"NoCloseBox", "close\n", "F_S has no close box"},
        FailureCase{"AnswerWithoutBox", "answer Yes\n", "no message box is open"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vlq::e2e
