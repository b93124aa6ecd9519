#include "board/easy_mode/lumo_readings.h"

#include <new>

#include "board/advanced_mode/hii_set_string.h"
#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/node_look.h"
#include "board/easy_mode/widget_calls.h"
#include "board/system_info/board_info_callbacks.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"

namespace {

constexpr UINT32 kImageId = 372;
constexpr UINT64 kSlowFanRpm = 1000;
constexpr UINT32 kAnimationMode = 0;  // the first data byte of an icon's item

struct FanRowDefinition {
  SystemInfoItem Item;
  const CHAR16 *Label;
  bool Shown;
};

constexpr SystemInfoItem Fan(UINT8 row) {
  return static_cast<SystemInfoItem>(static_cast<INT32>(SystemInfoItem::CpuFan) + row);
}

constexpr FanRowDefinition kFanRows[kEasyFanRows] = {
    {Fan(0), u"CPU FAN", true},     {Fan(1), u"CHA_FAN1", true},    {Fan(2), u"CHA_FAN2", true},
    {Fan(3), u"CHA_FAN3", true},    {Fan(4), u"W_PUMP+", true},     {Fan(5), u"CPU_OPT", true},
    {Fan(6), u"EXT FAN1", false},   {Fan(7), u"EXT FAN2", false},   {Fan(8), u"EXT FAN3", false},
    {Fan(9), u"ASST1 FAN", false},  {Fan(10), u"ASST2 FAN", false}, {Fan(11), u"ASST3 FAN", false},
    {Fan(12), u"ASST4 FAN", false}, {Fan(13), u"ASST5 FAN", false}, {Fan(14), u"Water Pump", false},
    {Fan(15), u"AIO_PUMP", true},   {Fan(16), u"W_FLOW", true},     {Fan(17), u"W_FLOW2", false},
    {Fan(18), u"HAMP FAN", false},
};

// Pumps and flow sensors show a drop.
bool IsPumpOrFlow(SystemInfoItem item) {
  return item == Fan(4) || item == Fan(15) || item == Fan(16) || item == Fan(17);
}

enum class InformationStep : UINT8 { CoreVoltage = 0, BoardTemperature = 1, Temperature = 2 };
constexpr UINT8 kInformationSteps = 3;

// Reads the item (and its speed) even where no string shows it.
void WriteText(EFI_STRING_ID id, SystemInfoItem item, UINT64 *value) {
  if (gBoardInfoCallbacks.GetSystemInfoString == nullptr) return;
  CHAR16 *text = nullptr;
  gBoardInfoCallbacks.GetSystemInfoString(item, &text, value);
  if (id != 0 && text != nullptr && text[0] != 0) HiiSetStringFormatted(gEngineHiiHandle, id, u"%s", text);
  FreePoolAndNull(text);
}

SetupNode *NewFanNode(WidgetType type, EasyNode look, UINT32 kind) {
  SetupNode *node = NewItemNode(ItemTag::Board, kind);
  if (node == nullptr) return nullptr;
  node->TypeCode = type;
  node->NodeId = static_cast<INT32>(look);
  return node;
}

UINT16 ImageFor(FanIconLook look) {
  switch (look) {
    case FanIconLook::Pump:
      return easy_image::kPump;
    case FanIconLook::Turning:
    case FanIconLook::TurningSlowly:
    case FanIconLook::Still:
      return easy_image::kFanTurning;
    default:
      return easy_image::kFanStopped;
  }
}

// A fan that turns spins its picture, slowly below 1000 RPM; the others
// stand still.
void ShowFanIcon(SetupNode *icon, FanIconLook look) {
  const bool turning = look == FanIconLook::Turning || look == FanIconLook::TurningSlowly;
  ShowFanPicture(icon->Widget, easy_image::kFanTurning, ImageFor(look), turning, look == FanIconLook::TurningSlowly);
}

}  // namespace

void InitLumoFanTable(EasyModeState &state) {
  for (UINTN i = 0; i < kEasyFanRows; ++i) {
    EasyFanRow &row = state.Fans[i];
    row.Item = kFanRows[i].Item;
    row.Label = kFanRows[i].Label;
    row.Shown = kFanRows[i].Shown;
  }
}

bool BuildLumoFanRows(SetupNode *list, EasyModeState &state) {
  if (list == nullptr) return false;
  PoolPtr<CHAR16> notAvailable(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::LumoNotAvailable), nullptr));
  for (EasyFanRow &fan : state.Fans) {
    if (!fan.Shown) continue;
    SetupNode *row = NewFanNode(WidgetType::FlowContainer, EasyNode::FanRow, item_kind::kBoardNothing);
    if (row == nullptr) return false;
    AppendChildNode(list, row);
    SetupNode *icon = NewFanNode(WidgetType::AnimatedPicture, EasyNode::FanIcon, item_kind::kBoardNothing);
    SetupNode *label = NewFanNode(WidgetType::StaticText, EasyNode::FanLabel, item_kind::kBoardLabel);
    SetupNode *value = NewFanNode(WidgetType::StaticText, EasyNode::FanValue, item_kind::kBoardLabel);
    if (icon == nullptr || label == nullptr || value == nullptr) {
      delete icon;
      delete label;
      delete value;
      return false;
    }
    AppendChildNode(row, icon);
    AppendChildNode(row, label);
    AppendChildNode(row, value);
    label->FormatCode = ValueFormat::Text;
    value->FormatCode = ValueFormat::Text;
    SetNodeString(label, AddStringInEveryLanguage(gEngineHiiHandle, fan.Label));
    if (fan.ValueId == 0)
      fan.ValueId = AddStringInEveryLanguage(gEngineHiiHandle, notAvailable ? notAvailable.get() : u"N/A");
    SetNodeString(value, fan.ValueId);
  }
  return true;
}

LumoTick RunLumoReadingCycle(EasyModeState &state) {
  LumoTick tick;
  UINT8 &position = state.ReadingPosition;
  const auto skipHidden = [&] {
    while (position < kEasyFanRows && !state.Fans[position].Shown) ++position;
  };
  skipHidden();
  if (position >= kEasyFanRows) {
    position = 0;
    skipHidden();
  }
  if (position < kEasyFanRows) {
    EasyFanRow &fan = state.Fans[position];
    UINT64 speed = 0;
    WriteText(fan.ValueId, fan.Item, &speed);
    fan.LastSpeed = speed;
    fan.SpeedKnown = gBoardInfoCallbacks.GetSystemInfoString != nullptr;
    tick.FanRead = true;
    ++position;
    skipHidden();
  }
  if (position >= kEasyFanRows) {
    state.ReadingPosition = 0;
    tick.FansWrapped = true;
  }

  switch (static_cast<InformationStep>(state.InformationPosition)) {
    case InformationStep::CoreVoltage:
      WriteText(state.VoltageId, SystemInfoItem::CoreVoltage, nullptr);
      break;
    case InformationStep::BoardTemperature:
      WriteText(state.BoardTemperatureId, SystemInfoItem::BoardTemperature, nullptr);
      break;
    case InformationStep::Temperature: {
      UINT64 degrees = 0;
      if (gBoardInfoCallbacks.GetHardwareMonitorValue != nullptr)
        gBoardInfoCallbacks.GetHardwareMonitorValue(static_cast<UINT32>(MonitorItem::CpuTemperature), &degrees);
      PushTemperatureSample(state.Temperature, static_cast<UINT16>(degrees));
      WriteText(state.TemperatureId, SystemInfoItem::CpuTemperature, nullptr);
      tick.TemperatureSampled = true;
      break;
    }
  }
  state.InformationPosition = static_cast<UINT8>((state.InformationPosition + 1) % kInformationSteps);
  return tick;
}

FanIconLook FanIconFor(const EasyFanRow &row, bool animate) {
  if (IsPumpOrFlow(row.Item)) return FanIconLook::Pump;
  if (!row.SpeedKnown || row.LastSpeed == 0) return FanIconLook::NoSpeed;
  if (!animate) return FanIconLook::Still;
  return row.LastSpeed < kSlowFanRpm ? FanIconLook::TurningSlowly : FanIconLook::Turning;
}

void UpdateLumoFanIcons(SetupNode *page, EasyModeState &state, bool animate) {
  SetupNode *list = FindNodeById(page, static_cast<INT32>(EasyNode::FanList));
  if (list == nullptr) return;
  SetupNode *row = list->FirstChild;
  for (const EasyFanRow &fan : state.Fans) {
    if (!fan.Shown) continue;
    if (row == nullptr) break;
    SetupNode *icon = row->FirstChild;
    if (icon != nullptr && icon->Item != nullptr) {
      const FanIconLook look = FanIconFor(fan, animate);
      icon->Item->BoardData[kAnimationMode] = static_cast<UINT8>(look);
      SetNodeProperty(icon, kImageId, ImageFor(look));
      if (icon->TypeCode == WidgetType::AnimatedPicture && icon->Widget != nullptr) ShowFanIcon(icon, look);
    }
    row = row->Next;
  }
}

void PushTemperatureSample(TemperatureHistory &history, UINT16 degrees) {
  if (history.Count < kTemperatureSamples) {
    history.Samples[history.Count++] = degrees;
    return;
  }
  for (UINTN i = 1; i < kTemperatureSamples; ++i) history.Samples[i - 1] = history.Samples[i];
  history.Samples[kTemperatureSamples - 1] = degrees;
}
