#include "engine/forms/text_pages/screen_layout.h"

#include "engine/core/text_mode.h"
#include "engine/forms/text/text_screen_buffer.h"

namespace {

constexpr UINT8 kTitleForeground = 0x0F;
constexpr UINT8 kBarForeground = 0x07;
constexpr UINT8 kBarBackground = 0x10;
constexpr UINT8 kPanelForeground = 0x01;
constexpr UINT8 kPanelBackground = 0x70;
constexpr UINT32 kShown = 1;

constexpr FrameLayoutRow Row(FrameType type, UINT8 width, UINT8 height, UINT8 top, UINT8 left, UINT8 foreground,
                             UINT8 background) {
  return FrameLayoutRow{static_cast<UINT32>(type), kShown, width, height, top, left, foreground, background, {}};
}

constexpr UINT8 kControlIndentDefault = 2;
constexpr UINT8 kLabelColumnNarrow = 24;
constexpr UINT8 kLabelColumnWide = 37;
constexpr UINT8 kPromptIndentDefault = 2;
constexpr UINTN kWideColumns = 100;
constexpr UINT8 kWideBoardColumn = 66;
constexpr UINT8 kWideBoardRow = 15;

}  // namespace

const FrameLayoutRow kFrameLayout80x24[kFrameCount] = {
    Row(FrameType::Title, 80, 1, 0, 0, kTitleForeground, kBarBackground),
    Row(FrameType::MenuBar, 80, 1, 1, 0, kBarForeground, kBarBackground),
    Row(FrameType::Controls, 51, 20, 3, 1, kPanelForeground, kPanelBackground),
    Row(FrameType::ItemHelp, 25, 9, 3, 54, kPanelForeground, kPanelBackground),
    Row(FrameType::KeyHelp, 25, 9, 13, 54, kPanelForeground, kPanelBackground),
    Row(FrameType::StatusLine, 80, 1, 23, 0, kBarForeground, kBarBackground),
};

const FrameLayoutRow kFrameLayout100x31[kFrameCount] = {
    Row(FrameType::Title, 100, 1, 0, 0, kTitleForeground, kBarBackground),
    Row(FrameType::MenuBar, 100, 1, 1, 0, kBarForeground, kBarBackground),
    Row(FrameType::Controls, 64, 26, 3, 1, kPanelForeground, kPanelBackground),
    Row(FrameType::ItemHelp, 32, 11, 3, 67, kPanelForeground, kPanelBackground),
    Row(FrameType::KeyHelp, 32, 13, 16, 67, kPanelForeground, kPanelBackground),
    Row(FrameType::StatusLine, 100, 1, 30, 0, kBarForeground, kBarBackground),
};

BoardTextLayoutRecord gBoardTextLayout;
const FrameLayoutRow *gFrameLayout = kFrameLayout80x24;
UINT8 gControlIndent = kControlIndentDefault;
UINT8 gLabelColumn = kLabelColumnNarrow;
UINT8 gPromptIndent = kPromptIndentDefault;

const FrameLayoutRow *FindFrameLayout(FrameType type) {
  for (UINTN i = 0; i < kFrameCount; ++i) {
    if (gFrameLayout[i].Type == static_cast<UINT32>(type)) return &gFrameLayout[i];
  }
  return nullptr;
}

void SetDefaultScreenLayout() {
  SelectTextMode();
  gControlIndent = kControlIndentDefault;
  gLabelColumn = kLabelColumnNarrow;
  gPromptIndent = kPromptIndentDefault;
  gFrameLayout = kFrameLayout80x24;
  if (gScreenColumns != kWideColumns) return;
  gLabelColumn = kLabelColumnWide;
  gFrameLayout = kFrameLayout100x31;
  gBoardTextLayout.Column = kWideBoardColumn;
  gBoardTextLayout.Row = kWideBoardRow;
}
