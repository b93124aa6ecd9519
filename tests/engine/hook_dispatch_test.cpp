// Dispatch over a small table of its own: what runs for a present, an empty
// and an absent hook, and the four dispatch forms that combine results.
#include "engine/core/hook_dispatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gCalls;

void First() { gCalls += "first;"; }
void Second() { gCalls += "second;"; }
void Fallback() { gCalls += "default;"; }

void Pair(UINTN a, UINTN b) { gCalls += "pair" + std::to_string(a) + "," + std::to_string(b) + ";"; }
void FallbackPair(UINTN a, UINTN b) { gCalls += "default" + std::to_string(a) + "," + std::to_string(b) + ";"; }

UINTN ContextSeven(void *) { return 7; }
UINTN ContextNine(void *) { return 9; }
UINTN ContextFallback(void *context) { return *static_cast<UINTN *>(context); }

UINTN PasswordDrew() { return 0x100 | 1; }
UINTN PasswordQuiet() { return 0x200; }
UINTN PasswordFallback() { return 0x55; }

UINT32 KeyCorrupts(KeyRecord *key) {
  const UINT32 seen = key->UnicodeChar;
  key->UnicodeChar = u'x';
  key->ScanCode = 0x17;
  return seen;
}
UINT32 KeySeesOriginal(KeyRecord *key) { return key->UnicodeChar == u'a' && key->ScanCode == 0 ? 100 : 200; }

const auto kTable = MakeHookTable(
    MakeHookGroup<HookFunction>(HookId::DrawPostLogo, nullptr, First, Second),
    MakeHookGroup<HookPasswordFunction>(HookId::CheckPostPassword, nullptr, PasswordQuiet, PasswordDrew, PasswordQuiet),
    MakeHookGroup<HookKeyFunction>(HookId::TranslateKey, nullptr, KeyCorrupts, KeySeesOriginal),
    MakeHookGroup<HookPostKeysFunction>(HookId::CheckPostKeys, nullptr),
    MakeHookGroup<HookContextFunction>(HookId::Reserved10, nullptr, ContextSeven, ContextNine),
    MakeHookGroup<HookContextFunction>(HookId::Reserved11, nullptr),
    MakeHookGroup<HookPairFunction>(HookId::Reserved24, nullptr, Pair),
    MakeHookGroup<HookFunction>(HookId::Reserved27, nullptr));

static_assert(HookIdsAscending(MakeHookTable(MakeHookGroup<HookFunction>(HookId::DrawPostLogo, nullptr),
                                             MakeHookGroup<HookFunction>(HookId::EnterSetup, nullptr))));
static_assert(!HookIdsAscending(MakeHookTable(MakeHookGroup<HookFunction>(HookId::EnterSetup, nullptr),
                                              MakeHookGroup<HookFunction>(HookId::DrawPostLogo, nullptr))));

class HookDispatch : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
};

TEST_F(HookDispatch, PresentHookCallsItsImplementationsInOrderAndNeverTheDefault) {
  InvokeHook(kTable, HookId::DrawPostLogo, Fallback);
  EXPECT_EQ(gCalls, "first;second;");
}

TEST_F(HookDispatch, EmptyHookCallsNothingAbsentHookCallsTheDefaultOnce) {
  struct Case {
    HookId Id;
    const char *Expected;
  };
  const Case cases[] = {
      {HookId::Reserved27, ""},
      {HookId::BeforeBoot, "default;"},
      {static_cast<HookId>(0xFFFF0000), "default;"},
      {static_cast<HookId>(0xFFFF0028), "default;"},
  };
  for (const Case &c : cases) {
    gCalls.clear();
    InvokeHook(kTable, c.Id, Fallback);
    EXPECT_EQ(gCalls, c.Expected) << std::hex << static_cast<UINT32>(c.Id);
  }
}

TEST_F(HookDispatch, ArgumentsReachImplementationsOrTheDefault) {
  InvokeHookWithArgs(kTable, HookId::Reserved24, FallbackPair, 3, 4);
  InvokeHookWithArgs(kTable, HookId::LoadDefaults, FallbackPair, 5, 6);
  EXPECT_EQ(gCalls, "pair3,4;default5,6;");
}

TEST_F(HookDispatch, ContextFormReturnsTheLastResultZeroWhenEmptyDefaultWhenAbsent) {
  UINTN context = 42;
  EXPECT_EQ(InvokeHookWithContext(kTable, HookId::Reserved10, ContextFallback, &context), 9u);
  EXPECT_EQ(InvokeHookWithContext(kTable, HookId::Reserved11, ContextFallback, &context), 0u);
  EXPECT_EQ(InvokeHookWithContext(kTable, HookId::Reserved12, ContextFallback, &context), 42u);
}

TEST_F(HookDispatch, PostPasswordOrsTheLowBytesIntoTheLastResult) {
  // The last implementation drew nothing, an earlier one did.
  EXPECT_EQ(DispatchCheckPostPassword(kTable, PasswordFallback), 0x201u);
  const auto noPassword = MakeHookTable(MakeHookGroup<HookFunction>(HookId::DrawPostLogo, nullptr));
  EXPECT_EQ(DispatchCheckPostPassword(noPassword, PasswordFallback), 0x55u);
}

TEST_F(HookDispatch, TranslateKeyGivesEveryImplementationAFreshCopy) {
  const KeyRecord key{0, u'a', 0, 0, {}};
  // The second implementation sees the original key despite the first one's changes.
  EXPECT_EQ(DispatchTranslateKey(kTable, KeyCorrupts, key), 100u);
  EXPECT_EQ(key.UnicodeChar, u'a');
  EXPECT_EQ(key.ScanCode, 0);

  const auto absent = MakeHookTable(MakeHookGroup<HookFunction>(HookId::DrawPostLogo, nullptr));
  EXPECT_EQ(DispatchTranslateKey(absent, KeyCorrupts, key), static_cast<UINT32>(u'a'));
  EXPECT_EQ(key.UnicodeChar, u'a');
}

}  // namespace
