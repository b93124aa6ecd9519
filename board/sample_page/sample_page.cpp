// The sample page: its views, made once and shown on every run.
#include "board/sample_page/sample_page.h"

#include <new>

#include "board/sample_page/sample_row.h"
#include "engine/core/util/debug.h"
#include "platform/services.h"
#include "platform/uefi/types.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/view.h"

namespace {

// {B3F1D6A2-5C47-4E8B-9A1D-6E2F0C7B4D19}, under which the machine tests
// write the variable.
constexpr EFI_GUID kSamplePageGuid = {0xB3F1D6A2, 0x5C47, 0x4E8B, {0x9A, 0x1D, 0x6E, 0x2F, 0x0C, 0x7B, 0x4D, 0x19}};
constexpr CHAR16 kSamplePageVariable[] = u"FoyerSamplePage";

constexpr UINT32 kPageColour = 0xFF0F1318;
constexpr UINT32 kCardColour = 0xFF1D252E;
constexpr UINT32 kTextColour = 0xFFF2F5F8;
constexpr INT32 kCardWidth = 560;
constexpr INT32 kMargin = 24;
constexpr INT32 kRowGap = 8;
constexpr INT32 kTitleHeight = 56;
constexpr INT32 kTitleSize = 22;

// The language names of the setup's strings, each in its own script, with
// the word for "enabled" or the setup's name in that language.
constexpr const CHAR16 *kRowTexts[] = {
    u"English - Enabled", u"Русский - Включено", u"简体中文 - 启用", u"日本語 - セットアップ", u"한국어 - 사용",
};
constexpr INT32 kRows = sizeof(kRowTexts) / sizeof(kRowTexts[0]);

class CSamplePage final : public CSetupContent {
 public:
  void BuildStaticPages(CView *pageLayer) override {
    if (page_ != nullptr || pageLayer == nullptr) return;
    page_ = new (std::nothrow) CView(pageLayer);
    if (page_ == nullptr) return;
    page_->SetWidth(pageLayer->GetWidth());
    page_->SetHeight(pageLayer->GetHeight());
    page_->SetBackgroundColor(kPageColour);
    page_->SetForegroundColor(kTextColour);

    const INT32 cardHeight = kTitleHeight + kRows * (CSampleRow::kHeight + kRowGap) + kMargin;
    auto *card = new (std::nothrow) CView(page_);
    if (card == nullptr) return;
    card->SetWidth(kCardWidth);
    card->SetHeight(cardHeight);
    card->SetX((page_->GetWidth() - kCardWidth) / 2);
    card->SetY((page_->GetHeight() - cardHeight) / 2);
    card->SetBackgroundColor(kCardColour);

    if (auto *title = new (std::nothrow) CTextLabel(card)) {
      if (CView *titleView = title->GetView()) {
        titleView->SetX(kMargin);
        titleView->SetWidth(kCardWidth - 2 * kMargin);
        titleView->SetHeight(kTitleHeight);
      }
      title->textSize = kTitleSize;
      title->multiLine = false;
      title->SetText(u"Foyer");
      title->Release();
    }

    for (INT32 i = 0; i < kRows; i++) {
      auto *row = new (std::nothrow) CSampleRow(card, kRowTexts[i]);
      if (row == nullptr) return;
      CView *view = row->GetView();
      row->Release();
      if (view == nullptr) return;
      view->SetX(kMargin);
      view->SetY(kTitleHeight + i * (CSampleRow::kHeight + kRowGap));
      view->SetWidth(kCardWidth - 2 * kMargin);
      rows_[i] = view;
    }
  }

  void EnterSetupPages() override {
    if (page_ == nullptr) return;
    CEventLoop *loop = GetEventLoop();
    GetRedrawManager()->SetPageView(page_);
    loop->BroadcastReset();
    for (CView *row : rows_)
      if (row != nullptr) loop->BroadcastAddFocusable(row, true);
    loop->BroadcastFocusFirst();
    DebugTrace(0, "Foyer: sample page shown\n");
  }

 private:
  CView *page_ = nullptr;
  CView *rows_[kRows] = {};
};

CSamplePage gSamplePage;

}  // namespace

void OpenSamplePageWhenAsked() {
  UINT8 value = 0;
  UINTN size = sizeof(value);
  const EFI_STATUS status =
      gRT->GetVariable(const_cast<CHAR16 *>(kSamplePageVariable), &kSamplePageGuid, nullptr, &size, &value);
  if (status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL) SetSetupContent(&gSamplePage);
}
