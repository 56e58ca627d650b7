// The insertion rule of List_avvio and the backdrop's band colours: pure functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Setup/wizard/BackdropBands.h"
#include "Setup/wizard/StartMenuGroups.h"
#include "platform/Ansi.h"

namespace vlq {
namespace {

std::vector<std::string> insertAll(const std::vector<std::string>& found) {
  std::vector<std::string> rows;
  for (const std::string& name : found)
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(groupInsertPosition(rows, name)), name);
  return rows;
}

TEST(StartMenuGroupOrder, EveryEnumerationOrderGivesTheSameList) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Blind to case; a longer name before its prefix.
      {{"Zeta", "alfa", "Beta", "alfabeto"}, {"alfabeto", "alfa", "Beta", "Zeta"}},
      // By code in the code page once lowercased: '_' (95) before 'a', digits before letters,
      // 'È' lowercases to 'è' (232), after every ASCII letter.
      {{"b", "_x", "9", "Èlite"_ansi, "A"}, {"9", "_x", "A", "b", "Èlite"_ansi}},
      // Equal names when lowercased: a later one goes after the earlier ones.
      {{"Giochi", "giochi", "GIOCHI2"}, {"GIOCHI2", "Giochi", "giochi"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> order = c.names;
    std::sort(order.begin(), order.end());
    do {
      // Names equal but for case keep their order of discovery; compare case-blind then.
      const auto rows = insertAll(order);
      ASSERT_EQ(rows.size(), c.expected.size());
      for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(equalsNoCase(rows[i], c.expected[i]))
            << "row " << i << ": " << rows[i] << " for found order "
            << ::testing::PrintToString(order);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(insertAll(c.names), c.expected);
  }
}

TEST(StartMenuGroupOrder, InsertionPositions) {
  const std::vector<std::string> rows = {"alfabeto", "alfa", "Beta"};
  EXPECT_EQ(groupInsertPosition({}, "x"), 0u);
  EXPECT_EQ(groupInsertPosition(rows, "alfabetico"), 0u);  // 'i' < 'o' at position 7
  EXPECT_EQ(groupInsertPosition(rows, "ALFA"), 2u);        // equal to alfa: passes it
  EXPECT_EQ(groupInsertPosition(rows, "alf"), 2u);         // a prefix of the alf rows: after them
  EXPECT_EQ(groupInsertPosition(rows, "alfabetoz"), 0u);   // alfabeto ends first
  EXPECT_EQ(groupInsertPosition(rows, "b"), 3u);
  EXPECT_EQ(groupInsertPosition(rows, "c"), 3u);
  EXPECT_EQ(groupInsertPosition(rows, ""), 3u);  // nothing to compare: appended
}

TEST(BackdropBands, ColoursPerScheme) {
  struct Case {
    int scheme, band;
    forms::Color expected;
  };
  const Case cases[] = {
      {0, 0, forms::rgb(0, 0, 255)},     {0, 100, forms::rgb(0, 0, 155)},
      {0, 199, forms::rgb(0, 0, 56)},    {0, 200, forms::rgb(0, 0, 55)},
      {1, 0, forms::rgb(255, 0, 0)},     {1, 199, forms::rgb(56, 0, 0)},
      {2, 10, forms::rgb(0, 245, 0)},    {3, 1, forms::rgb(254, 0, 254)},
      {4, 50, forms::rgb(205, 205, 0)},  {5, 199, forms::rgb(0, 56, 56)},
      {6, 0, forms::rgb(255, 255, 255)}, {6, 199, forms::rgb(56, 56, 56)},
  };
  for (const Case& c : cases) {
    const auto color = backdropBandColor(c.scheme, c.band);
    ASSERT_TRUE(color) << c.scheme;
    EXPECT_EQ(*color, c.expected) << "scheme " << c.scheme << " band " << c.band;
  }
  for (const int scheme : {-1, 7, 100, -32768})
    EXPECT_FALSE(backdropBandColor(scheme, 0)) << scheme;
}

}  // namespace
}  // namespace vlq
