#include "engine/core/boot/post_menu_boot_popup.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/questions/package_strings.h"
#include "engine/forms/text/post_box_records.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_pages/screen_layout.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT32 kMostMenuItems = 0xFFFF;
constexpr UINT32 kBootFlowAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS;

void ClearTextConsole() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST != nullptr ? gST->ConOut : nullptr;
  if (out == nullptr) return;
  out->SetAttribute(out, kPlainTextAttribute);
  out->ClearScreen(out);
}

// The boot that follows starts from the ordinary flow.
void ResetBootFlowToNormal() {
  gBootFlow = 0;
  UINT32 value = 0;
  gRT->SetVariable(u"BootFlow", &gBootFlowVariableGuid, kBootFlowAttributes, sizeof(value), &value);
}

}  // namespace

EFI_STATUS ShowPostMenuBootDevicePopup() {
  POST_MANAGER_PROTOCOL *postManager = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, reinterpret_cast<void **>(&postManager));
  if (EFI_ERROR(status)) return status;
  ClearTextConsole();
  SetDefaultScreenLayout();

  const UINT32 count = gBootNowCount + 1;
  if (count > kMostMenuItems) return EFI_UNSUPPORTED;
  PoolPtr<PostMenuItem> items(static_cast<PostMenuItem *>(AllocateZeroPool(sizeof(PostMenuItem) * count)));
  if (!items) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < gBootNowCount; ++i) {
    const CHAR16 *name = gBootNowList[i].Name;
    items[i].Text = name != nullptr ? HiiSetStringAllLanguages(gEngineHiiHandle, 0, name) : kPostMenuHiddenText;
  }
  const UINT32 enterSetup = count - 1;
  items[enterSetup].Text = static_cast<UINT16>(EngineString::EnterSetup);

  UINT16 chosen = 0;
  status = postManager->DisplayPostMenu(gEngineHiiHandle, static_cast<UINT16>(EngineString::SelectBootDevice),
                                        static_cast<UINT16>(EngineString::BootMenuLegend), items.get(),
                                        static_cast<UINT16>(count), &chosen);
  if (status == EFI_ABORTED) {
    HookBeforeBoot();
    gBootNowSelection = 0;
  } else if (EFI_ERROR(status) || chosen >= count) {
    gBootNowSelection = 0;
  } else if (chosen == enterSetup) {
    gEnterSetup = 1;
    gBootNowSelection = 0;
  } else {
    gBootNowSelection = static_cast<UINT16>(gBootNowList[chosen].Index);
  }
  ResetBootFlowToNormal();
  return status;
}

void RunPostMenuBootDevicePopup() { ShowPostMenuBootDevicePopup(); }
