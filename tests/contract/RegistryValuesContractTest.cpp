// Registry values: the bytes written for each type the programs write come back exactly, through
// the two-step query the programs use; names match without regard to case.

#include <gtest/gtest.h>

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

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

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
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), c.valueName, 0, c.type, c.data.data(), size));

  // Step one: no buffer and a size of 0 give the type and the size.
  uint32_t type = 99;
  uint32_t needed = 0;
  EXPECT_EQ(winerr::Success,
            registry_.queryValue(key_.get(), c.valueName, &type, nullptr, &needed));
  EXPECT_EQ(c.type, type);
  EXPECT_EQ(size, needed);

  // Step two: a buffer of that size receives the bytes.
  Bytes read(needed, 0xEE);
  uint32_t got = needed;
  EXPECT_EQ(winerr::Success,
            registry_.queryValue(key_.get(), c.valueName, &type, read.data(), &got));
  EXPECT_EQ(size, got);
  EXPECT_EQ(c.data, read);
}

TEST_P(RegistryValueRoundTrip, ABufferTooSmallGivesMoreDataAndTheSizeNeeded) {
  const ValueCase& c = GetParam();
  const auto size = static_cast<uint32_t>(c.data.size());
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key_.get(), c.valueName, 0, c.type, c.data.data(), size));
  Bytes buffer(size, 0);
  uint32_t small = size - 1;
  EXPECT_EQ(winerr::MoreData,
            registry_.queryValue(key_.get(), c.valueName, nullptr, buffer.data(), &small));
  EXPECT_EQ(size, small);
  uint32_t none = 0;
  EXPECT_EQ(winerr::MoreData,
            registry_.queryValue(key_.get(), c.valueName, nullptr, buffer.data(), &none));
  EXPECT_EQ(size, none);
}

// As the programs write them: REG_SZ is the text and one NUL, REG_DWORD four bytes least
// significant first, REG_BINARY the three low bytes of a number.
INSTANTIATE_TEST_SUITE_P(
    ProgramValues, RegistryValueRoundTrip,
    ::testing::Values(ValueCase{"Text", "Nome", regtype::Sz, {'a', 'b', 'c', 0}},
                      ValueCase{"CodePageText", "Città"_ansi, regtype::Sz, bytesOf("Città\0"_ansi)},
                      ValueCase{"DefaultValue", "", regtype::Sz,
                                bytesOf(std::string("txtfile", 8))},
                      ValueCase{"Dword", "Numero", regtype::Dword, {0x01, 0x00, 0x00, 0x00}},
                      ValueCase{"NegativeDword", "Meno", regtype::Dword, {0xFF, 0xFF, 0xFF, 0xFF}},
                      ValueCase{"ThreeByteBinary", "Dati", regtype::Binary, {0x01, 0x00, 0x00}}),
    CaseName());

TEST_F(RegistryValuesContract, AMissingValueIsFileNotFoundWithTypeAndSizeZero) {
  uint32_t type = 99;
  uint32_t size = 0;
  EXPECT_EQ(winerr::FileNotFound,
            registry_.queryValue(key_.get(), "Missing", &type, nullptr, &size));
  EXPECT_EQ(regtype::None, type);
  EXPECT_EQ(0u, size);
  // A key whose default value was never set has none either.
  size = 0;
  EXPECT_EQ(winerr::FileNotFound, registry_.queryValue(key_.get(), "", nullptr, nullptr, &size));
}

TEST_F(RegistryValuesContract, ValueNamesAreMatchedWithoutRegardToCase) {
  const uint8_t first[] = {'1', 0};
  const uint8_t second[] = {'2', '2', 0};
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), "Programs", 0, regtype::Sz, first, 2));
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), "PROGRAMS", 0, regtype::Sz, second, 3));
  uint8_t read[8] = {};
  uint32_t size = sizeof read;
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), "programs", nullptr, read, &size));
  EXPECT_EQ(3u, size);
  EXPECT_EQ(std::string("22", 3), std::string(reinterpret_cast<char*>(read), size));
}

TEST_F(RegistryValuesContract, AValueWrittenAgainTakesTheNewTypeAndLength) {
  const uint8_t text[] = {'l', 'u', 'n', 'g', 'o', 0};
  const uint8_t number[] = {7, 0, 0, 0};
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), "V", 0, regtype::Sz, text, 6));
  ASSERT_EQ(winerr::Success, registry_.setValue(key_.get(), "V", 0, regtype::Dword, number, 4));
  uint32_t type = 0;
  uint32_t size = 0;
  EXPECT_EQ(winerr::Success, registry_.queryValue(key_.get(), "V", &type, nullptr, &size));
  EXPECT_EQ(regtype::Dword, type);
  EXPECT_EQ(4u, size);
}

}  // namespace
}  // namespace vlq::test
