// The index check and the message panel.
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/build_settings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/node_tree.h"
#include "update/internet/flash_steps.h"
#include "update/internet/internet_state.h"
#include "update/internet/network_connect.h"
#include "update/internet/network_errors.h"
#include "update/internet/network_page.h"
#include "update/internet/network_protocols.h"

namespace {

constexpr const CHAR8 *kIndexFolder = "/pub/KELM/mb/idx";
constexpr const CHAR8 *kPrivateIndexDirectory = "/AM4/private/";
constexpr const CHAR8 *kPublicIndexDirectory = "/Z2/";
constexpr const CHAR8 *kIndexName = "STORMGATE-IV-ARCH";
constexpr UINTN kIndexPathSize = 96;
constexpr UINTN kVersionTextSize = 24;

constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }

bool EndsLink(NetworkError kind) {
  return kind == NetworkError::Setup || kind == NetworkError::Index || kind == NetworkError::Download;
}

// Directory, "/" and file name into gDownloadPath; false when they do not
// fit, so that no cut path is ever requested.
bool TakeDownloadPath(const IdxRecord &record) {
  if (record.ROMPath == nullptr || record.Name == nullptr) return false;
  const UINTN directory = StrLen(record.ROMPath);
  const UINTN name = StrLen(record.Name);
  if (directory + 1 + name + 1 > kDownloadPathSize) return false;
  UnicodeSPrint(gDownloadPath, sizeof(gDownloadPath), u"%s/%s", record.ROMPath, record.Name);
  return true;
}

}  // namespace

UINT64 RunningFirmwareVersion() {
  CHAR8 text[kVersionTextSize] = {};
  AsciiSPrint(text, sizeof(text), "%a%a", build_settings::kBiosVersionMajor, build_settings::kBiosVersionMinor);
  UINT64 value = 0;
  for (const CHAR8 *c = text; *c >= '0' && *c <= '9'; ++c) value = value * 10 + static_cast<UINT64>(*c - '0');
  return value;
}

void ShowNetworkError(NetworkError kind) {
  UINT16 title = Text(EngineString::ConnectionFailed);
  UINT16 text = Text(EngineString::CheckNetworkConnection);
  if (kind == NetworkError::Index || kind == NetworkError::Download) {
    title = Text(EngineString::UpdateFileNotFound);
    text = Text(EngineString::ServerConnectionFailed);
  }
  if (EndsLink(kind)) {
    EndNetworkLink();
    if (gNetworkOnline) {
      SetupNode *flashPage = gFlashSteps.FlashPage != nullptr ? gFlashSteps.FlashPage() : nullptr;
      PoolPtr<CHAR16> offline(GetHiiStringCopy(gEngineHiiHandle, Text(EngineString::InternetOffline), nullptr));
      SetNodeString(Text(EngineString::InternetButton), offline ? offline.get() : u"", flashPage, kInternetButtonNode);
      gNetworkOnline = false;
    }
  }
  if (kind == NetworkError::UpToDate) {
    title = Text(EngineString::UpdateSmile);
    text = Text(EngineString::BiosAlreadyUpToDate);
  }
  PoolPtr<CHAR16> titleText(GetHiiStringCopy(gEngineHiiHandle, title, nullptr));
  PoolPtr<CHAR16> messageText(GetHiiStringCopy(gEngineHiiHandle, text, nullptr));
  DebugTrace(0, "Foyer: network page message %d: %s | %s\n", static_cast<int>(kind), titleText ? titleText.get() : u"",
             messageText ? messageText.get() : u"");
  CopyStringToNode(Text(EngineString::NetworkMessageTitle), NetworkNode::MessageTitle, title);
  CopyStringToNode(Text(EngineString::NetworkMessageText), NetworkNode::MessageText, text);
  ResetNetworkPage();
  SwitchNetworkPanel(NetworkPanel::Message, NetworkNode::MessageOk);
}

void CheckUpdateIndex() {
  CHAR8 path[kIndexPathSize] = {};
  AsciiSPrint(path, sizeof(path), "%a%a%a.idx", kIndexFolder,
              PrivateUpdateServiceInUse() ? kPrivateIndexDirectory : kPublicIndexDirectory, kIndexName);
  HttpSession *session = gKelmHttp != nullptr ? gKelmHttp->Session : nullptr;
  EFI_STATUS status = session != nullptr
                          ? gKelmHttp->GET_Idx(gKelmHttp, session, const_cast<CHAR8 *>(gUpdateHost), path)
                          : EFI_NOT_READY;
  // An index without one complete entry offers nothing to compare.
  if (!EFI_ERROR(status) && (session->IndexCount == 0 || session->IndexRecords == nullptr)) status = EFI_NOT_FOUND;
  if (EFI_ERROR(status)) {
    DebugTrace(kNetTraceLevel, "Index %a = %r\n", path, status);
    ShowNetworkError(NetworkError::Index);
    return;
  }
  SetupNode *flashPage = gFlashSteps.FlashPage != nullptr ? gFlashSteps.FlashPage() : nullptr;
  PoolPtr<CHAR16> online(GetHiiStringCopy(gEngineHiiHandle, Text(EngineString::InternetOnline), nullptr));
  SetNodeString(Text(EngineString::InternetButton), online ? online.get() : u"", flashPage, kInternetButtonNode);

  const IdxRecord &newest = session->IndexRecords[0];
  DebugTrace(kNetTraceLevel, "Index: newest %ld, running %ld\n", newest.Version, RunningFirmwareVersion());
  if (newest.Version > RunningFirmwareVersion() && TakeDownloadPath(newest)) {
    DebugTrace(0, "Foyer: network page offers %s, version %ld\n", gDownloadPath, newest.Version);
    SetNodeString(Text(EngineString::LatestBiosFileName), newest.Name, gNetworkPageNode,
                  static_cast<INT32>(NetworkNode::LatestFileName));
    ResetNetworkPage();
    SwitchNetworkPanel(NetworkPanel::Note, NetworkNode::DownloadOk);
    SetNetworkNodeVisible(NetworkNode::Downloading, false);
    return;
  }
  if (newest.Version > RunningFirmwareVersion()) {
    // A path longer than the download path holds is not requested cut.
    ShowNetworkError(NetworkError::Index);
    return;
  }
  ShowNetworkError(NetworkError::UpToDate);
}
