// The code-page 1252 helpers: the compile-time literal, the conversions at the host's edges and
// the case rules of names.

#include <gtest/gtest.h>

#include <string>

#include "platform/Ansi.h"

namespace vlq {
namespace {

// A hex escape takes in every hex digit after it, so an expected byte followed by a letter from a
// to f needs its literal split there.
TEST(Ansi, LiteralGivesCodePageBytes) {
  EXPECT_EQ("sarà"_ansi, std::string("sar\xE0"));
  EXPECT_EQ("è già"_ansi, std::string("\xE8 gi\xE0"));
  EXPECT_EQ("Perché Òtto ù"_ansi, std::string("Perch\xE9 \xD2tto \xF9"));
  EXPECT_EQ("10 €"_ansi, std::string("10 \x80"));
  EXPECT_EQ("plain"_ansi, std::string("plain"));
  EXPECT_EQ(""_ansi, std::string());
}

TEST(Ansi, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  // The range takes in bytes such as 0x81 that code page 1252 leaves unassigned, so these too must
  // come back unchanged; zero is left out.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = ansiToUtf8(all);
  EXPECT_EQ(utf8ToAnsi(utf8), all);
  EXPECT_EQ(ansiToUtf8("\x80"), "\xE2\x82\xAC");  // €: three UTF-8 bytes
  EXPECT_EQ(ansiToUtf8("\xE0"), "\xC3\xA0");      // à: two
  EXPECT_EQ(utf8ToAnsi("Menu Avvio \xC3\xA0"), "Menu Avvio \xE0");
}

TEST(Ansi, Utf8OutsideTheCodePageOrMalformedIsRejected) {
  EXPECT_EQ(utf8ToAnsi("\xE2\x82\xB9"), std::nullopt);  // ₹, not in 1252
  EXPECT_EQ(utf8ToAnsi("\xC3"), std::nullopt);          // cut off
  // Decoded without a length check, these bytes would give 0x20, a plain space.
  EXPECT_EQ(utf8ToAnsi("\xC0\xA0"), std::nullopt);      // overlong
  EXPECT_EQ(utf8ToAnsi("\xED\xA0\x80"), std::nullopt);  // surrogate
}

TEST(Ansi, LowerCaseFollowsTheCodePage) {
  EXPECT_EQ(lowerAnsi("À"_ansi[0]), "à"_ansi[0]);
  EXPECT_EQ(lowerAnsi("à"_ansi[0]), "à"_ansi[0]);
  EXPECT_EQ(upperAnsi("à"_ansi[0]), "À"_ansi[0]);
  // No single offset fits all pairs: À to à adds 0x20, Š (0x8A) to š (0x9A) adds 0x10, and Ÿ
  // (0x9F) to ÿ (0xFF) adds 0x60.
  EXPECT_EQ(lowerAnsi("Š"_ansi[0]), "š"_ansi[0]);
  EXPECT_EQ(lowerAnsi("Ÿ"_ansi[0]), "ÿ"_ansi[0]);
  // Adding 0x20 blindly would turn × (0xD7) into ÷ (0xF7), and ß (0xDF) into ÿ.
  EXPECT_EQ(lowerAnsi("×"_ansi[0]), "×"_ansi[0]);  // the multiplication sign has no case
  EXPECT_EQ(lowerAnsi("ß"_ansi[0]), "ß"_ansi[0]);
  EXPECT_EQ(lowerAnsi("Menu AVVIO È€"_ansi), "menu avvio è€"_ansi);
}

TEST(Ansi, EqualsNoCase) {
  EXPECT_TRUE(equalsNoCase("PROGRAMMI"_ansi, "programmi"_ansi));
  EXPECT_TRUE(equalsNoCase("Perché"_ansi, "PERCHÉ"_ansi));
  // Only case is folded: an accent still tells two names apart.
  EXPECT_FALSE(equalsNoCase("Perche"_ansi, "Perché"_ansi));
  EXPECT_FALSE(equalsNoCase("abc", "abcd"));
  EXPECT_FALSE(equalsNoCase("÷", "×"_ansi));
}

}  // namespace
}  // namespace vlq
