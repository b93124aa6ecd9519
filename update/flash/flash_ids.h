// The nodes of the flash tool's two pages: each row's own id, and its
// layout group (own id + kFlashLayoutOffset), by which code finds it.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup/item_kinds.h"

namespace flash_node {

inline constexpr INT32 kLayoutOffset = 2048;

enum class Row : UINT32 {
  Root = 700416,
  Decoration1 = 700417,
  Decoration2 = 700418,
  Decoration3 = 700419,
  Title = 700420,
  TitlePicture = 700421,
  Heading = 700422,
  RunningModel = 700423,
  RunningVersion = 700424,
  RunningDate = 700425,
  FilePath = 700426,
  DriveLabel = 700427,
  FolderLabel = 700428,
  InternetGroup = 700429,
  InternetButton = 700430,
  Divider = 700431,
  StorageHeading = 700432,
  StoragePicture = 700433,
  StorageLabel = 700434,
  DriveGroup = 700435,
  FileGroup = 700436,
  DriveList = 700437,
  FileList = 700438,
  FileInfoGroup = 700439,
  FileInfoPicture = 700440,
  FileInfoLabel = 700441,
  FileModel = 700442,
  FileVersion = 700443,
  FileDate = 700444,
  HelpGroup = 700445,
  HelpPicture = 700446,
  HelpTitle = 700447,
  HelpKeys = 700448,
  ProgressText = 700449,
  ProgressBar = 700450,
  ExitGroup = 700451,
  Exit = 700452,
  // The update-method pop-up.
  MethodRoot = 700453,
  MethodBackground = 700455,
  MethodBody = 700456,
  MethodTitle = 700457,
  MethodPrompt = 700458,
  MethodDivider = 700459,
  MethodButtons = 700460,
  ViaStorage = 700461,
  MethodPicture = 700462,
  ViaInternet = 700463,
  Next = 700464,
};

constexpr UINT32 Id(Row row) { return static_cast<UINT32>(row); }
constexpr INT32 Look(Row row) { return static_cast<INT32>(row) + kLayoutOffset; }

}  // namespace flash_node

namespace flash_kind {
// The flash page's root: its handler hears the Escape no widget used.
inline constexpr UINT32 kFlashPageRoot = item_kind::kBoardKeyRoot;
}  // namespace flash_kind
