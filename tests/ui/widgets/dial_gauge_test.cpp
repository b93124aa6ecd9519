// The dial gauge: the needle's angle for a value, and the value read and
// shown at its format's width.
#include "ui/widgets/dial_gauge.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"

namespace {

using namespace widget_test;

class DialGaugeTest : public WidgetTest {
 protected:
  CDialGauge *MakeDial(UINT32 start, UINT32 end, ValueFormat format) {
    auto *dial = Make<CDialGauge>();
    PropertyList list;
    list.AddU32(517, start).AddU32(518, end);
    dial->ApplyProperties(list.Head());
    dial->SetFormat(static_cast<UINT32>(format));
    return dial;
  }
  static std::u16string Shown(CDialGauge *dial) {
    const CHAR16 *text = dial->GetValueLabel()->Text();
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t *>(text)) : u"";
  }
};

TEST_F(DialGaugeTest, TurnsTrackAndNeedleFromStartToEndWithoutClamping) {
  const struct {
    UINT16 value;
    INT32 degrees;
  } cases[] = {{0, 90}, {450, 225}, {900, 360}, {1800, 630}, {1, 90}};
  for (const auto &c : cases) {
    auto *dial = MakeDial(0, 270, ValueFormat::UInt16);
    dial->SetText(PoolValue(c.value));
    EXPECT_EQ(dial->GetNeedle()->GetRotation(), c.degrees) << c.value;
    EXPECT_EQ(dial->GetTrack()->GetRotation(), c.degrees) << c.value;
    EXPECT_EQ(dial->GetNeedle()->GetPivotX(), 100);
    EXPECT_EQ(dial->GetNeedle()->GetPivotY(), 100);
  }
  auto *offset = MakeDial(30, 330, ValueFormat::UInt16);
  offset->SetText(PoolValue(UINT16{300}));
  EXPECT_EQ(offset->GetNeedle()->GetRotation(), 30 + 90 + 100);
}

TEST_F(DialGaugeTest, WithoutAValueShowsZero) {
  auto *dial = MakeDial(0, 270, ValueFormat::UInt16);
  dial->SetText(PoolValue(UINT16{450}));
  dial->SetText(nullptr);
  EXPECT_EQ(dial->GetNeedle()->GetRotation(), 90);
  EXPECT_EQ(Shown(dial), u"0");
}

// The bytes beside a narrow value are not part of it, and a wide value is
// read whole.
TEST_F(DialGaugeTest, ReadsAndShowsTheValueAtItsFormatsWidth) {
  {
    auto *dial = MakeDial(0, 900, ValueFormat::UInt8);
    const UINT8 bytes[8] = {200, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    dial->SetText(static_cast<CHAR16 *>(AllocateCopyPool(sizeof(bytes), bytes)));
    EXPECT_EQ(dial->GetNeedle()->GetRotation(), 90 + 200);
    EXPECT_EQ(Shown(dial), u"200");
  }
  {
    auto *dial = MakeDial(0, 900, ValueFormat::UInt32);
    dial->SetText(PoolValue(UINT32{70000}));
    EXPECT_EQ(dial->GetNeedle()->GetRotation(), 90 + 70000);
    EXPECT_EQ(Shown(dial), u"70000");
  }
  {
    auto *dial = MakeDial(0, 900, ValueFormat::UInt64);
    dial->SetText(PoolValue(UINT64{0x100000064}));
    EXPECT_EQ(Shown(dial), u"4294967396");
  }
  {
    auto *dial = MakeDial(0, 900, ValueFormat::Int8);
    const UINT8 bytes[2] = {0xFB, 0x01};  // -5, then a stray byte
    dial->SetText(static_cast<CHAR16 *>(AllocateCopyPool(sizeof(bytes), bytes)));
    EXPECT_EQ(dial->GetNeedle()->GetRotation(), 90 - 5);
    EXPECT_EQ(Shown(dial), u"-5");
  }
}

TEST_F(DialGaugeTest, SignedValuesTakeThePayloadsDisplayWhicheverIsBoundFirst) {
  for (bool payloadFirst : {true, false}) {
    auto *dial = Make<CDialGauge>();
    NumericPayload *payload = NewNumericPayload(NodePayloadKind::Int32, 0, 900, 1, NumericDisplay::Hexadecimal);
    ASSERT_NE(payload, nullptr);
    dial->SetPayloadKind(PayloadKind::Owned);
    if (payloadFirst) dial->SetPayload(payload);
    dial->SetFormat(static_cast<UINT32>(ValueFormat::Int32));
    if (!payloadFirst) dial->SetPayload(payload);
    EXPECT_EQ(dial->GetDisplay(), NumericDisplay::Hexadecimal) << payloadFirst;
  }
  auto *unsignedDial = Make<CDialGauge>();
  unsignedDial->SetPayloadKind(PayloadKind::Owned);
  unsignedDial->SetPayload(NewNumericPayload(NodePayloadKind::UInt32, 0, 900, 1, NumericDisplay::Hexadecimal));
  unsignedDial->SetFormat(static_cast<UINT32>(ValueFormat::UInt32));
  EXPECT_EQ(unsignedDial->GetDisplay(), NumericDisplay::SignedDecimal);
}

}  // namespace
