// Variables, time and reset of the simulated runtime services.
#include <gmock/gmock.h>

#include <cstring>

#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

constexpr EFI_GUID kVendor = {0xA1B2C3D4, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kOtherVendor = {0xA1B2C3D4, 0x0001, 0x0002, {8, 7, 6, 5, 4, 3, 2, 1}};
constexpr UINT32 kNvBs = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINT32 kNvBsRt = kNvBs | EFI_VARIABLE_RUNTIME_ACCESS;

class Variables : public FirmwareTest {
 protected:
  EFI_STATUS Set(const CHAR16 *name, UINT32 attributes, std::string_view data, const EFI_GUID &guid = kVendor) {
    return RT()->SetVariable(name, &guid, attributes, data.size(), data.data());
  }
  std::string Get(const CHAR16 *name, const EFI_GUID &guid = kVendor) {
    char buffer[64] = {};
    UINTN size = sizeof buffer;
    if (RT()->GetVariable(name, &guid, nullptr, &size, buffer) != EFI_SUCCESS) return "<missing>";
    return std::string(buffer, size);
  }
};

TEST_F(Variables, GetReportsSizeAndAttributes) {
  ASSERT_EQ(Set(u"Boot0001", kNvBsRt, "hello"), EFI_SUCCESS);
  UINT32 attributes = 0;
  UINTN size = 2;
  char small[2];
  EXPECT_EQ(RT()->GetVariable(u"Boot0001", &kVendor, &attributes, &size, small), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 5u);
  char buffer[8] = {};
  size = sizeof buffer;
  ASSERT_EQ(RT()->GetVariable(u"Boot0001", &kVendor, &attributes, &size, buffer), EFI_SUCCESS);
  EXPECT_EQ(attributes, kNvBsRt);
  EXPECT_EQ(std::string(buffer, size), "hello");
  EXPECT_EQ(RT()->GetVariable(u"Boot0001", &kOtherVendor, &attributes, &size, buffer), EFI_NOT_FOUND);
  size = 8;
  EXPECT_EQ(RT()->GetVariable(u"Boot0001", &kVendor, &attributes, &size, nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(Variables, SetFollowsTheAttributeRules) {
  ASSERT_EQ(Set(u"Mode", kNvBs, "1"), EFI_SUCCESS);
  Machine().WriteProtectVariable(u"Locked", kVendor);
  struct Case {
    const CHAR16 *Name;
    UINT32 Attributes;
    EFI_STATUS Expected;
  } cases[] = {
      {u"Mode", kNvBsRt, EFI_INVALID_PARAMETER},  // attributes of an existing variable change
      {u"Rt", EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_RUNTIME_ACCESS, EFI_INVALID_PARAMETER},  // runtime needs boot
      {u"", kNvBs, EFI_INVALID_PARAMETER},
      {u"Auth", kNvBs | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS, EFI_SECURITY_VIOLATION},
      {u"Odd", kNvBs | 0x100, EFI_INVALID_PARAMETER},
      {u"Locked", kNvBs, EFI_WRITE_PROTECTED},
  };
  for (const Case &c : cases) EXPECT_EQ(Set(c.Name, c.Attributes, "x"), c.Expected) << static_cast<int>(c.Name[0]);
  EXPECT_EQ(Get(u"Mode"), "1");
  EXPECT_EQ(Machine().GetStore()->Variables.size(), 1u);
}

TEST_F(Variables, SizeZeroDeletesAndAppendAdds) {
  ASSERT_EQ(Set(u"Log", kNvBs, "ab"), EFI_SUCCESS);
  ASSERT_EQ(Set(u"Log", kNvBs | EFI_VARIABLE_APPEND_WRITE, "cd"), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Log"), "abcd");
  EXPECT_EQ(Set(u"Log", kNvBs | EFI_VARIABLE_APPEND_WRITE, ""), EFI_SUCCESS);  // appending nothing keeps it
  EXPECT_EQ(Get(u"Log"), "abcd");
  EXPECT_EQ(Set(u"Log", kNvBs, ""), EFI_SUCCESS);
  EXPECT_EQ(Get(u"Log"), "<missing>");
  EXPECT_EQ(Set(u"Log", kNvBs, ""), EFI_NOT_FOUND);
  ASSERT_EQ(Set(u"Other", kNvBs, "z"), EFI_SUCCESS);
  EXPECT_EQ(Set(u"Other", 0, "z"), EFI_SUCCESS);  // no access attributes deletes too
  EXPECT_EQ(Get(u"Other"), "<missing>");
}

TEST_F(Variables, GetNextVariableNameWalksEveryVariableWithTheSizeProtocol) {
  ASSERT_EQ(Set(u"A", kNvBs, "1"), EFI_SUCCESS);
  ASSERT_EQ(Set(u"LongerName", kNvBs, "2", kOtherVendor), EFI_SUCCESS);
  ASSERT_EQ(Set(u"A", kNvBs, "3", kOtherVendor), EFI_SUCCESS);

  std::vector<std::pair<std::u16string, bool>> seen;  // name, is the other vendor
  std::vector<CHAR16> name(2, 0);                     // grows when a name does not fit
  EFI_GUID guid{};
  for (;;) {
    UINTN size = name.size() * sizeof(CHAR16);
    EFI_STATUS status = RT()->GetNextVariableName(&size, name.data(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      EXPECT_EQ(size, sizeof(u"LongerName"));
      name.resize(size / sizeof(CHAR16));
      status = RT()->GetNextVariableName(&size, name.data(), &guid);
    }
    if (status == EFI_NOT_FOUND) break;
    ASSERT_EQ(status, EFI_SUCCESS);
    seen.emplace_back(name.data(), guid == kOtherVendor);
  }
  EXPECT_THAT(seen, ElementsAre(Pair(u"A", false), Pair(u"LongerName", true), Pair(u"A", true)));

  CHAR16 other[8] = u"Nope";
  UINTN size = sizeof other;
  EXPECT_EQ(RT()->GetNextVariableName(&size, other, &guid), EFI_INVALID_PARAMETER);  // not a variable
  std::memcpy(other, u"ABC", sizeof(u"ABC"));
  size = 2 * sizeof(CHAR16);
  EXPECT_EQ(RT()->GetNextVariableName(&size, other, &guid), EFI_INVALID_PARAMETER);  // no NUL within size
}

// The watch sees every write with its answer, refused ones too, after the
// store took it: what a test copies there is what a power cut would leave.
TEST_F(Variables, TheWriteWatchSeesEachCallAfterTheStoreChanged) {
  std::vector<std::pair<std::u16string, EFI_STATUS>> seen;
  std::vector<std::string> storedThen;
  Machine().WatchVariableWrites([&](std::u16string_view name, EFI_STATUS status) {
    seen.emplace_back(name, status);
    storedThen.push_back(Get(u"A"));
  });
  Machine().Inject({"SetVariable", 2, EFI_DEVICE_ERROR});
  EXPECT_EQ(Set(u"A", kNvBs, "one"), EFI_SUCCESS);
  EXPECT_EQ(Set(u"A", kNvBs, "two"), EFI_DEVICE_ERROR);
  EXPECT_EQ(Set(u"A", kNvBs, "three"), EFI_SUCCESS);
  EXPECT_EQ(Set(u"B", kNvBs | EFI_VARIABLE_RUNTIME_ACCESS, ""), EFI_NOT_FOUND);
  EXPECT_THAT(seen, ElementsAre(Pair(u"A", EFI_SUCCESS), Pair(u"A", EFI_DEVICE_ERROR), Pair(u"A", EFI_SUCCESS),
                                Pair(u"B", EFI_NOT_FOUND)));
  EXPECT_THAT(storedThen, ElementsAre("one", "one", "three", "three"));
}

TEST(VariableStore, NonVolatileVariablesSurviveAPowerCycle) {
  auto store = std::make_shared<sim::Store>();
  {
    sim::Machine first(store);
    auto *rt = first.RuntimeServices();
    ASSERT_EQ(rt->SetVariable(u"Kept", &kVendor, kNvBs, 1, "k"), EFI_SUCCESS);
    ASSERT_EQ(rt->SetVariable(u"Lost", &kVendor, EFI_VARIABLE_BOOTSERVICE_ACCESS, 1, "l"), EFI_SUCCESS);
  }
  sim::Machine second(store);
  char value = 0;
  UINTN size = 1;
  EXPECT_EQ(second.RuntimeServices()->GetVariable(u"Kept", &kVendor, nullptr, &size, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 'k');
  EXPECT_EQ(second.RuntimeServices()->GetVariable(u"Lost", &kVendor, nullptr, &size, &value), EFI_NOT_FOUND);
}

class Time : public FirmwareTest {};

TEST_F(Time, WallClockFollowsTheVirtualClockAcrossMonthAndYear) {
  EFI_TIME set{2023, 12, 31, 23, 59, 58, 0, 0, 60, 0, 0};
  ASSERT_EQ(RT()->SetTime(&set), EFI_SUCCESS);
  Machine().AdvanceTime(3 * 10'000'000ull + 5'000'000);  // 3.5 s
  EFI_TIME now{};
  ASSERT_EQ(RT()->GetTime(&now, nullptr), EFI_SUCCESS);
  EXPECT_EQ(now.Year, 2024);
  EXPECT_EQ(now.Month, 1);
  EXPECT_EQ(now.Day, 1);
  EXPECT_EQ(now.Hour, 0);
  EXPECT_EQ(now.Second, 1);
  EXPECT_EQ(now.Nanosecond, 500'000'000u);
  EXPECT_EQ(now.TimeZone, 60);

  EFI_TIME bad = set;
  bad.Month = 2;
  bad.Day = 30;
  EXPECT_EQ(RT()->SetTime(&bad), EFI_INVALID_PARAMETER);
  bad = set;
  bad.Hour = 24;
  EXPECT_EQ(RT()->SetTime(&bad), EFI_INVALID_PARAMETER);
  EFI_TIME leap{2024, 2, 29, 0, 0, 0, 0, 0, 2047, 0, 0};
  EXPECT_EQ(RT()->SetTime(&leap), EFI_SUCCESS);
}

TEST_F(Time, WakeupAlarmIsKept) {
  EFI_TIME alarm{2024, 5, 6, 7, 8, 9, 0, 0, 2047, 0, 0};
  ASSERT_EQ(RT()->SetWakeupTime(TRUE, &alarm), EFI_SUCCESS);
  BOOLEAN enabled = FALSE, pending = TRUE;
  EFI_TIME read{};
  ASSERT_EQ(RT()->GetWakeupTime(&enabled, &pending, &read), EFI_SUCCESS);
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(pending);
  EXPECT_EQ(read.Minute, 8);
}

}  // namespace
