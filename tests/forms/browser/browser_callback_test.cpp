// A driver's callback reads and writes the browser's copy of its buffer
// store through BrowserCallback: the blocks it writes land at their
// offsets and nothing else changes, a bad block changes nothing, and a
// store the browser does not hold is not found.
#include <string>

#include "engine/forms/browser_config.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/form_browser.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

constexpr EFI_GUID kBufferGuid = {0x6C3B2A19, 0x0F4E, 0x4D8C, {0xA1, 0x57, 0x2B, 0x90, 0xE3, 0x6D, 0x14, 0xC2}};
constexpr EFI_GUID kPairsGuid = {0x6C3B2A19, 0x0F4E, 0x4D8C, {0xA1, 0x57, 0x2B, 0x90, 0xE3, 0x6D, 0x14, 0xC3}};
constexpr UINT16 kBufferSize = 16;
constexpr UINT16 kMode = 0x400;     // interactive one-of at byte 0 of the buffer store
constexpr UINT16 kEfiKnob = 0x401;  // interactive one-of in the UEFI variable store
constexpr UINT16 kPair = 0x402;     // interactive numeric of the name/value store

// A media device path node and the end node: the driver's handle needs a
// path for the routing header.
constexpr UINT8 kDriverPath[] = {0x04, 0x03, 0x14, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x7F, 0xFF, 0x04, 0x00};

// Gives two lower-case digits per byte, high nibble first, in memory order. A config VALUE runs
// the other way, so bytes 00 11 have to come in already reversed to give 1100.
std::u16string Bytes16(const UINT8 *bytes, size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string out;
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  return out;
}

class BrowserCallbackTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    formSet.VarStore(2, kBufferGuid, "Buffer", kBufferSize);
    formSet.NameValue(3, kPairsGuid);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    const auto options = std::vector<forms::Option>{{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}};
    form.OneOf({.Prompt = strings_.Add(u"Mode"),
                .Id = kMode,
                .VarStore = 2,
                .VarOffset = 0,
                .Flags = forms::question_flags::kCallback},
               forms::NumericSize::U8, options);
    form.OneOf({.Prompt = strings_.Add(u"Knob"),
                .Id = kEfiKnob,
                .VarStore = 1,
                .VarOffset = 0,
                .Flags = forms::question_flags::kCallback},
               forms::NumericSize::U8, options);
    // For a question in a name/value store the offset field holds the string id of the value's
    // name, not a byte position.
    form.Numeric({.Prompt = strings_.Add(u"Pair"),
                  .Id = kPair,
                  .VarStore = 3,
                  .VarOffset = strings_.Add(u"Pair"),
                  .Flags = forms::question_flags::kCallback},
                 forms::NumericSize::U8, 0, 9, 1);
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    buffer_ = Control(kMode)->VariableIndex;
    // The browser's copy of the buffer store: 00 11 22 ... ff.
    for (UINT8 i = 0; i < kBufferSize; ++i) initial_[i] = static_cast<UINT8>(i * 0x11);
    // Sixteen different values, the last 15 * 0x11 = 255, so a byte that moves or is swapped shows
    // up in a comparison.
    ASSERT_EQ(ReadWriteCachedValue(true, gVariableCache, buffer_, 0, kBufferSize, initial_), EFI_SUCCESS);
    // The driver is asked for no value once its handle has a path.
    UINT8 pair = 3;
    ASSERT_EQ(ReadWriteCachedValue(true, gVariableCache, Control(kPair)->VariableIndex, 0, 1, &pair), EFI_SUCCESS);
    ASSERT_EQ(BS()->InstallProtocolInterface(&driver_, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                                             const_cast<UINT8 *>(kDriverPath)),
              EFI_SUCCESS);
  }

  // A missing entry gives an empty vector, which differs from the 16 bytes of Initial() and so
  // fails the comparison.
  std::vector<UINT8> Cached() {
    const VariableCacheEntry *entry = gVariableCache.Entry(buffer_);
    return entry == nullptr ? std::vector<UINT8>{} : std::vector<UINT8>(entry->Buffer, entry->Buffer + entry->Size);
  }
  std::vector<UINT8> Initial() const { return {initial_, initial_ + kBufferSize}; }

  // Runs body as the driver's callback for a change of the question.
  void InCallbackOf(UINT16 question, std::function<void()> body) {
    // A change brings CHANGING and may bring CHANGED after it; body runs on the first only, so one
    // change makes one set of browser calls. The driver answers success whatever the browser
    // returned, and the tests carry that status out through their own variables.
    respond_ = [&, question](const CallbackCall &call, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
      if (call.Action == EFI_BROWSER_ACTION_CHANGING && call.Question == question) body();
      return EFI_SUCCESS;
    };
    ControlInfo &control = *Control(question);
    SaveControlOldValue(&control);
    EXPECT_EQ(CallFormCallback(control, question, nullptr, EngineAction::Changing), EFI_SUCCESS);
    // This ASSERT leaves only this helper, not the test. calls_ is not emptied here, so a caller
    // that loops has to clear it, or an earlier call would satisfy the check.
    ASSERT_FALSE(calls_.empty()) << "the driver was called";
  }

  static EFI_STATUS Browser(UINTN *size, const CHAR16 *results, bool retrieve, const EFI_GUID *guid,
                            const CHAR16 *name) {
    return gFormBrowser2.BrowserCallback(&gFormBrowser2, size, const_cast<CHAR16 *>(results), retrieve, guid, name);
  }
  static EFI_STATUS Write(const std::u16string &results, const EFI_GUID *guid = &kBufferGuid,
                          const CHAR16 *name = u"Buffer") {
    // The size is in bytes and counts the terminator: the 25 characters of
    // OFFSET=1&WIDTH=1&VALUE=01 give 26 * 2 = 52.
    UINTN size = (results.size() + 1) * sizeof(CHAR16);
    return Browser(&size, results.c_str(), false, guid, name);
  }

  UINT32 buffer_ = 0;
  UINT8 initial_[kBufferSize] = {};
};

TEST_F(BrowserCallbackTest, APartialWriteChangesOnlyTheBytesOfItsBlocks) {
  // Starts as a status no check expects, so a callback that never ran cannot pass for success.
  EFI_STATUS status = EFI_ABORTED;
  // Offsets and widths are hex with or without leading zeros, and digits may be of either case.
  // Bytes 2 and 3 go from 22 33 to ef be, and byte 9 from 99 to c3.
  InCallbackOf(kMode, [&] { status = Write(u"OFFSET=2&WIDTH=2&VALUE=beef&OFFSET=0009&WIDTH=0001&VALUE=C3"); });
  ASSERT_EQ(status, EFI_SUCCESS);
  std::vector<UINT8> expected = Initial();
  expected[2] = 0xEF;  // the value is a number: byte 0 in its last digits
  expected[3] = 0xBE;
  expected[9] = 0xC3;
  EXPECT_EQ(Cached(), expected);
}

TEST_F(BrowserCallbackTest, WithoutAGuidTheCallbacksOwnStoreIsWritten) {
  EFI_STATUS status = EFI_ABORTED;
  // With neither GUID nor name, the store is that of the question whose callback is running, here
  // kMode's buffer. Offset f with width 1 ends at 16, exactly the store's size, so this is the
  // last block that fits.
  InCallbackOf(kMode, [&] { status = Write(u"OFFSET=f&WIDTH=1&VALUE=5a", nullptr, nullptr); });
  ASSERT_EQ(status, EFI_SUCCESS);
  std::vector<UINT8> expected = Initial();
  expected[15] = 0x5A;
  EXPECT_EQ(Cached(), expected);
}

TEST_F(BrowserCallbackTest, RetrieveGivesTheWholeStoreAndAsksForRoomFirst) {
  std::u16string text;
  UINTN probe = 0;
  EFI_STATUS probed = EFI_ABORTED;
  EFI_STATUS read = EFI_ABORTED;
  InCallbackOf(kMode, [&] {
    // A size of 0 makes a null text acceptable: the call fails with EFI_BUFFER_TOO_SMALL and
    // leaves the needed byte count in probe.
    probed = Browser(&probe, nullptr, true, &kBufferGuid, u"Buffer");
    // The count is in bytes, so it is halved for characters. The room is filled with # so that a
    // leftover zero cannot stand in for the terminator the browser has to write.
    std::vector<CHAR16> room(probe / sizeof(CHAR16), u'#');
    UINTN size = probe;
    read = Browser(&size, room.data(), true, &kBufferGuid, u"Buffer");
    text.assign(room.data());
  });
  // Sixteen bytes as one number, the last byte first.
  std::vector<UINT8> reversed(initial_, initial_ + kBufferSize);
  std::reverse(reversed.begin(), reversed.end());
  // 24 characters of keys and 32 hex digits make 56; with the terminator that is 57 * 2 = 114
  // bytes for the probe. The width 10 is hex for 16.
  const std::u16string expected = u"OFFSET=0&WIDTH=10&VALUE=" + Bytes16(reversed.data(), reversed.size());
  EXPECT_EQ(probed, EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(probe, (expected.size() + 1) * sizeof(CHAR16));
  EXPECT_EQ(read, EFI_SUCCESS);
  EXPECT_EQ(text, expected);
}

TEST_F(BrowserCallbackTest, WhatTheBrowserDoesNotHoldOrMayNotChangeIsRefusedAndNothingMoves) {
  struct Case {
    const char *what;
    UINT16 question;  // whose callback makes the call
    std::u16string results;
    const EFI_GUID *guid;
    const CHAR16 *name;
    EFI_STATUS expected;
  };
  // In the first row the block at 0 is good and would turn 00 into 01, but the second covers f and
  // 10 and leaves the store. Byte 0 must stay as it was, so one bad block voids the whole text. A
  // GUID without a name does not fall back to the callback's own store; leaving out both does, and
  // then the kind of that store decides the status.
  const Case cases[] = {
      {"a block past the end", kMode, u"OFFSET=0&WIDTH=1&VALUE=01&OFFSET=f&WIDTH=2&VALUE=0102", &kBufferGuid, u"Buffer",
       EFI_INVALID_PARAMETER},
      {"an offset past the end", kMode, u"OFFSET=10&WIDTH=1&VALUE=01", &kBufferGuid, u"Buffer", EFI_INVALID_PARAMETER},
      {"a value longer than its width", kMode, u"OFFSET=1&WIDTH=1&VALUE=0102", &kBufferGuid, u"Buffer",
       EFI_INVALID_PARAMETER},
      {"no value", kMode, u"OFFSET=1&WIDTH=1", &kBufferGuid, u"Buffer", EFI_INVALID_PARAMETER},
      {"a value that is not hex", kMode, u"OFFSET=1&WIDTH=1&VALUE=0g", &kBufferGuid, u"Buffer", EFI_INVALID_PARAMETER},
      {"no block", kMode, u"GUID=00&NAME=00&PATH=00", &kBufferGuid, u"Buffer", EFI_INVALID_PARAMETER},
      {"an unknown name", kMode, u"OFFSET=1&WIDTH=1&VALUE=01", &kBufferGuid, u"Buff", EFI_NOT_FOUND},
      {"a GUID without a name", kMode, u"OFFSET=1&WIDTH=1&VALUE=01", &kBufferGuid, nullptr, EFI_NOT_FOUND},
      {"a UEFI variable store named", kMode, u"OFFSET=1&WIDTH=1&VALUE=01", &kStoreGuid, u"DriverCfg", EFI_NOT_FOUND},
      {"a UEFI variable store of the callback", kEfiKnob, u"OFFSET=1&WIDTH=1&VALUE=01", nullptr, nullptr,
       EFI_INVALID_PARAMETER},
      {"a name/value store of the callback", kPair, u"OFFSET=1&WIDTH=1&VALUE=01", nullptr, nullptr, EFI_UNSUPPORTED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the check in InCallbackOf would be met by the call of the case before.
    calls_.clear();
    EFI_STATUS status = EFI_ABORTED;
    InCallbackOf(c.question, [&] { status = Write(c.results, c.guid, c.name); });
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(Cached(), Initial());
  }
}

TEST_F(BrowserCallbackTest, AStoreWithoutCachedBytesIsNotFound) {
  VariableCacheEntry *entry = gVariableCache.Entry(buffer_);
  ASSERT_NE(entry, nullptr);
  // The entry stays in the table but counts as holding no bytes. The callback below comes from
  // kEfiKnob because kMode's own value lies in this store.
  entry->Size = 0;
  EFI_STATUS status = EFI_ABORTED;
  UINTN probe = 0;
  EFI_STATUS probed = EFI_ABORTED;
  // Another question's callback names the store.
  InCallbackOf(kEfiKnob, [&] {
    status = Write(u"OFFSET=1&WIDTH=1&VALUE=01");
    probed = Browser(&probe, nullptr, true, &kBufferGuid, u"Buffer");
  });
  EXPECT_EQ(status, EFI_NOT_FOUND);
  EXPECT_EQ(probed, EFI_NOT_FOUND);
  EXPECT_EQ(entry->Size, 0u);
}

TEST_F(BrowserCallbackTest, OutsideACallbackTheBrowserRefusesAndParametersAreChecked) {
  UINTN size = 8;
  // The text and the store are good, so the refusal can only come from no callback being in
  // progress.
  EXPECT_EQ(Browser(&size, u"OFFSET=1&WIDTH=1&VALUE=01", false, &kBufferGuid, u"Buffer"), EFI_UNSUPPORTED);
  EFI_STATUS noSize = EFI_ABORTED;
  EFI_STATUS noText = EFI_ABORTED;
  InCallbackOf(kMode, [&] {
    noSize = Browser(nullptr, u"OFFSET=1&WIDTH=1&VALUE=01", false, &kBufferGuid, u"Buffer");
    UINTN some = 8;
    // Unlike a probe with size 0, a size that promises room needs a text to fill.
    noText = Browser(&some, nullptr, true, &kBufferGuid, u"Buffer");
  });
  EXPECT_EQ(noSize, EFI_INVALID_PARAMETER);
  EXPECT_EQ(noText, EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cached(), Initial());
}

// The conversion by itself, as another tool's writer would send it: a
// routing header first, blocks in any order, short values.
TEST(ConfigToCachedBlock, BlocksLandAtTheirOffsetsAfterAnyRoutingHeader) {
  struct Case {
    const char16_t *config;
    std::vector<UINT8> expected;
  };
  // A value shorter than its width is filled with zeros at the high end: VALUE=7 with width 3 is
  // 000007, so bytes 1 to 3 become 07 00 00. Bytes not named keep their start values, as 3, 4 and
  // 6 do in the first case.
  const Case cases[] = {
      {u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&OFFSET=0000&WIDTH=0002&VALUE=bbaa&OFFSET=0004&"
       u"WIDTH=0001&VALUE=cc",
       {0xAA, 0xBB, 3, 4, 0xCC, 6}},
      {u"OFFSET=5&WIDTH=1&VALUE=ff&OFFSET=1&WIDTH=3&VALUE=7", {1, 7, 0, 0, 5, 0xFF}},
      {u"OFFSET=0&WIDTH=6&VALUE=060504030201", {1, 2, 3, 4, 5, 6}},
  };
  for (const Case &c : cases) {
    UINT8 bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(ConfigToCachedBlock(bytes, sizeof bytes, reinterpret_cast<const CHAR16 *>(c.config)), EFI_SUCCESS);
    EXPECT_EQ(std::vector<UINT8>(bytes, bytes + sizeof bytes), c.expected);
  }
}

}  // namespace
