// One engine page in the text-mode setup: its six frames, filled from the
// page's controls and the engine's texts, drawn together and offered each
// event in turn; Esc goes back along the page history.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/text_pages/frame_object.h"

class PageObject : public EngineObject {
 public:
  ~PageObject() override;
  // From the PageInfo of the page.
  EFI_STATUS Initialize(const void *pageInfo) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;

  const PageInfo &Info() const { return info_; }
  FrameObject *Frame(FrameType type) const;
  bool Modal() const { return (info_.Flags & page_flags::kModal) != 0; }
  bool HoldsInput() const;
  // Esc on this page (and F4's sibling, "ESC: Exit"): back along the history
  // or to the parent. EFI_UNSUPPORTED when the page leaves it to others.
  EFI_STATUS GoBack();
  // The help of the focused control into the item-help frame.
  void UpdateHelpFrame();

 private:
  EFI_STATUS PopulateFrame(FrameObject &frame);
  EFI_STATUS AddPageControls(FrameObject &frame);
  void SetFrameText(FrameType type, EFI_HII_HANDLE handle, UINT16 id);

  PageInfo info_{};
  FrameObject *frames_[kFrameCount] = {};
  SubtitleOpcode versionOpcode_{};
  ControlInfo versionInfo_{};
  ControlInfo exitEntries_[6] = {};
  SubtitleOpcode exitOpcodes_[6] = {};
};
