// The registry in memory: names matched without regard to case in every script the registry
// holds, values that keep their places, and trees of any depth written and freed without
// recursion.

#include <gtest/gtest.h>

#include <string>

#include "platform/Ansi.h"
#include "platform/SandboxTestSupport.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox::test {
namespace {

// The ANSI functions compare names as the code page's lower case does.
TEST(RegistryNames, HaveTheLowerCaseOfTheCodePageForItsLetters) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string letter(1, static_cast<char>(byte));
    EXPECT_EQ(ansiToUtf16(lowerAnsi(letter)), lowerUtf16(ansiToUtf16(letter))) << byte;
  }
}

TEST(RegistryNames, AreMatchedWithoutRegardToCaseAndKeepTheirOwn) {
  RegistryKey key(u"K", nullptr);
  key.addSubKey(u"Ωmega Ärger Жук Ŀ ＡＢ");
  key.setValue(u"Città Œuvre Ελλάδα", regtype::Binary, {1});
  const auto sub = key.subKey(u"ωMEGA äRGER жУК ŀ ａｂ");
  ASSERT_TRUE(sub);
  EXPECT_EQ(u"Ωmega Ärger Жук Ŀ ＡＢ", sub->name());
  ASSERT_TRUE(key.value(u"CITTÀ œUVRE ελλάδα"));
  EXPECT_EQ(u"Città Œuvre Ελλάδα", key.value(u"CITTÀ œUVRE ελλάδα")->name);
  EXPECT_FALSE(key.subKey(u"Omega Ärger Жук Ŀ ＡＢ"));
}

TEST(RegistryValues, KeepTheirPlacesAcrossChangesAndDeletions) {
  RegistryKey key(u"K", nullptr);
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) key.setValue(name, regtype::Binary, {0});
  EXPECT_TRUE(key.deleteValue(u"B"));
  EXPECT_FALSE(key.deleteValue(u"b"));
  key.setValue(u"C", regtype::Dword, {3, 0, 0, 0});
  key.setValue(u"e", regtype::Binary, {5});
  EXPECT_EQ((std::vector<RegistryValue>{{u"a", regtype::Binary, {0}},
                                        {u"c", regtype::Dword, {3, 0, 0, 0}},
                                        {u"d", regtype::Binary, {0}},
                                        {u"e", regtype::Binary, {5}}}),
            key.values());
  ASSERT_TRUE(key.value(u"D"));
  EXPECT_EQ(u"d", key.value(u"D")->name);
}

// Far deeper than a recursion could go on the stack: written, deleted while a handle holds its
// deepest key, and freed.
TEST(RegistryTree, AKeyOfAnyDepthIsWrittenAndFreedWithoutRecursion) {
  constexpr int kLevels = 300000;
  std::shared_ptr<RegistryKey> deepest;
  {
    RegistryTree tree;
    const auto top = RegistryTree::create(tree.predefined(regroot::CurrentUser), u"Fondo", true);
    deepest = top;
    for (int i = 0; i < kLevels; ++i) deepest = deepest->addSubKey(u"k");
    deepest->setValue(u"v", regtype::Dword, {1, 0, 0, 0});
    EXPECT_EQ(std::size_t{kLevels} + 1, deepest->depth());

    const std::string text = utf16FileText(RegFile::write(tree));
    // One section for the deepest key, its path "Fondo" and the levels below.
    EXPECT_EQ(5u + kLevels * 2u, text.find("]\r\n\"v\"=dword:00000001") - text.find("Fondo\\k"));

    tree.predefined(regroot::CurrentUser)->removeSubKey(*top);
    EXPECT_TRUE(deepest->deleted());
  }
  EXPECT_EQ(u"v", deepest->values().at(0).name);
  EXPECT_FALSE(deepest->parent());
}

}  // namespace
}  // namespace vlq::sandbox::test
