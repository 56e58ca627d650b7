// Registry values: the bytes written for each type the programs write come back exactly, through
// the two-step query the programs use; names match without regard to case.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/Registry.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

using Bytes = std::vector<uint8_t>;

class RegistryValuesContract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(winerr::Success,
              registry_.createKey(regroot::CurrentUser, machine_->scratchKey(), 0, "", 0,
                                  regaccess::AllButDelete, key_.out(), nullptr));
  }

  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  Registry& registry_ = machine_->platform().registry;
  RegKeyHandle key_{registry_};
};

struct ValueCase {
  const char* name;
  std::string valueName;
  uint32_t type;
  Bytes data;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class RegistryValueRoundTrip : public RegistryValuesContract,
                               public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RegistryValueRoundTrip, TheTwoStepQueryGivesTypeSizeAndTheBytesWritten) {
  const ValueCase& c = GetParam();
  const auto size = static_cast<uint32_t>(c.data.size());
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), c.valueName, 0, c.type, c.data));

  // Step one: no buffer gives the type and the size.
  uint32_t type = 99;
  uint32_t needed = 0;
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), c.valueName, &type, {}, &needed));
  EXPECT_EQ(c.type, type);
  EXPECT_EQ(size, needed);

  // Step two: a buffer of that size receives the bytes.
  Bytes read(needed, 0xEE);
  uint32_t got = 0;
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), c.valueName, &type, read, &got));
  EXPECT_EQ(size, got);
  EXPECT_EQ(c.data, read);
}

TEST_P(RegistryValueRoundTrip, ABufferTooSmallGivesMoreDataAndTheSizeNeeded) {
  const ValueCase& c = GetParam();
  const auto size = static_cast<uint32_t>(c.data.size());
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), c.valueName, 0, c.type, c.data));
  Bytes buffer(size - 1, 0);
  uint32_t needed = 0;
  EXPECT_EQ(winerr::MoreData,
            registry_.queryValue(key_.get(), c.valueName, nullptr, buffer, &needed));
  EXPECT_EQ(size, needed);
}

// As the programs write them: REG_SZ is the text and one NUL, REG_DWORD four bytes least
// significant first, REG_BINARY the three low bytes of a number.
INSTANTIATE_TEST_SUITE_P(
    ProgramValues, RegistryValueRoundTrip,
    ::testing::Values(ValueCase{"Text", "Nome", regtype::Sz, {'a', 'b', 'c', 0}},
                      ValueCase{"CodePageText", "Città"_ansi, regtype::Sz, textData("Città"_ansi)},
                      ValueCase{"DefaultValue", "", regtype::Sz, textData("txtfile")},
                      ValueCase{"Dword", "Numero", regtype::Dword, {0x01, 0x00, 0x00, 0x00}},
                      ValueCase{"NegativeDword", "Meno", regtype::Dword, {0xFF, 0xFF, 0xFF, 0xFF}},
                      ValueCase{"ThreeByteBinary", "Dati", regtype::Binary, {0x01, 0x00, 0x00}}),
    CaseName());

TEST_F(RegistryValuesContract, AMissingValueIsFileNotFoundWithTypeAndSizeZero) {
  uint32_t type = 99;
  uint32_t size = 0;
  EXPECT_EQ(winerr::FileNotFound, registry_.queryValue(key_.get(), "Missing", &type, {}, &size));
  EXPECT_EQ(regtype::None, type);
  EXPECT_EQ(0u, size);
  // A key whose default value was never set has none either.
  size = 0;
  EXPECT_EQ(winerr::FileNotFound, registry_.queryValue(key_.get(), "", nullptr, {}, &size));
}

TEST_F(RegistryValuesContract, ValueNamesAreMatchedWithoutRegardToCase) {
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), "Programs", 0, regtype::Sz, textData("1")));
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), "PROGRAMS", 0, regtype::Sz, textData("22")));
  Bytes read(8, 0xEE);
  uint32_t size = 0;
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), "programs", nullptr, read, &size));
  read.resize(size);
  EXPECT_EQ(textData("22"), read);
}

TEST_F(RegistryValuesContract, AValueWrittenAgainTakesTheNewTypeAndLength) {
  const uint8_t number[] = {7, 0, 0, 0};
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), "V", 0, regtype::Sz, textData("lungo")));
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), "V", 0, regtype::Dword, number));
  uint32_t type = 0;
  uint32_t size = 0;
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), "V", &type, {}, &size));
  EXPECT_EQ(regtype::Dword, type);
  EXPECT_EQ(4u, size);
}

TEST_F(RegistryValuesContract, EnumeratingGivesEveryValueNameOnceThenNoMoreItems) {
  for (const std::string& name : {std::string("Programs"), std::string(), "Città"_ansi})
    ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), name, 0, regtype::Sz, textData("x")));
  std::vector<std::string> names;
  std::string name;
  uint32_t index = 0;
  for (; registry_.enumValue(key_.get(), index, &name) == winerr::Success; ++index)
    names.push_back(name);
  EXPECT_EQ(winerr::NoMoreItems, registry_.enumValue(key_.get(), index, &name));
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"", "Citt\xE0", "Programs"}), names);
}

TEST_F(RegistryValuesContract, ADeletedValueIsGoneWhateverTheCaseOfItsName) {
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), "C:\\Prog\\Log", 0, regtype::Sz, textData("1")));
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), "Altro", 0, regtype::Sz, textData("2")));
  EXPECT_EQ(winerr::Success, registry_.deleteValue(key_.get(), "c:\\prog\\LOG"));
  EXPECT_EQ(winerr::FileNotFound,
            registry_.queryValue(key_.get(), "C:\\Prog\\Log", nullptr, {}, nullptr));
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), "Altro", nullptr, {}, nullptr));
  // A value that is not there is not found.
  EXPECT_EQ(winerr::FileNotFound, registry_.deleteValue(key_.get(), "C:\\Prog\\Log"));
}

}  // namespace
}  // namespace vlq::test
