// The locale's texts: the general date of a moment and numbers grouped by thousands, with the
// Italian settings of a new machine and with others.

#include <gtest/gtest.h>

#include "platform/sandbox/LocaleFormat.h"
#include "platform/sandbox/MachineSettings.h"

namespace vlq::sandbox::test {
namespace {

// The expected texts below rest on these settings: day before month, a 24-hour time with leading
// zeros, and a dot between thousands.
LocaleFormat italian() {
  const MachineSettings settings = MachineSettings::italian();
  return LocaleFormat(settings.shortDateFormat, settings.timeFormat, settings.thousandsSeparator);
}

TEST(LocaleFormat, TheGeneralDateIsTheShortDateAndTheTime) {
  const LocaleFormat locale = italian();
  EXPECT_EQ("05/03/2024 09:07:02", locale.generalDate({2024, 3, 5, 9, 7, 2}));
  EXPECT_EQ("31/12/1999 23:59:59", locale.generalDate({1999, 12, 31, 23, 59, 59}));
  // Midnight drops the time; day zero of OLE dates, 30 December 1899, drops the date instead.
  EXPECT_EQ("05/03/2024", locale.generalDate({2024, 3, 5, 0, 0, 0}));
  EXPECT_EQ("00:00:01", locale.generalDate({1899, 12, 30, 0, 0, 1}));
}

TEST(LocaleFormat, PicturesTakeShortAndLongFieldsAndQuotedText) {
  const LocaleFormat locale("d-M-yy 'alle' ''h.m.s''", "H.mm tt", ",");
  // A doubled quote gives one literal quote and opens no quoted text, so h.m.s between the pairs
  // is still filled in; h counts 12 hours, turning 21 into 9.
  EXPECT_EQ("5-3-04 alle '9.7.2'", locale.date({2004, 3, 5, 21, 7, 2}));
  // The tt field gives no text here, yet the blank before it stays.
  EXPECT_EQ("21.07 ", locale.time({2004, 3, 5, 21, 7, 2}));
}

TEST(LocaleFormat, NumbersAreGroupedByThousandsAndZeroHasNoDigits) {
  const LocaleFormat locale = italian();
  EXPECT_EQ("", locale.groupedDigits(0));
  EXPECT_EQ("7", locale.groupedDigits(7));
  EXPECT_EQ("999", locale.groupedDigits(999));
  EXPECT_EQ("1.000", locale.groupedDigits(1000));
  EXPECT_EQ("123.456.789", locale.groupedDigits(123456789));
  // 2 to the 32nd, one more than 32 bits can hold.
  EXPECT_EQ("4.294.967.296", locale.groupedDigits(4294967296ULL));
  EXPECT_EQ("12 345", LocaleFormat("dd", "HH", " ").groupedDigits(12345));
}

}  // namespace
}  // namespace vlq::sandbox::test
