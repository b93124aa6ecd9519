#include "engine/core/hook_defaults/tpm_questions.h"

#include <iterator>

#include "engine/core/cached_values.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/setup_interface_protocol.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

namespace {

// The TPM interface's access register; all ones when no TPM decodes it.
constexpr UINTN kTpmAccessRegister = 0xFED40000;
constexpr UINT8 kNoDevice = 0xFF;

constexpr CHAR16 kPcrBitmapName[] = u"PCRBitmap";
constexpr EFI_GUID kPcrBitmapGuid = {0x70FFF0FF, 0xA543, 0x45B9, {0x8B, 0xE3, 0x1B, 0xDB, 0x90, 0x41, 0x20, 0x80}};
constexpr UINTN kPcrBitmapSize = 20;

// The setup variable that holds the TPM questions.
constexpr UINT32 kTpmQuestionsVariable = 0;

struct CopiedByte {
  UINT32 Offset;   // in the setup variable
  UINTN DataByte;  // of the TPM information
};
constexpr CopiedByte kCopiedTpmBytes[] = {{54, 19}, {51, 3},  {43, 4},  {50, 8},  {44, 9}, {45, 10},
                                          {46, 11}, {48, 12}, {49, 13}, {53, 14}, {59, 23}};
constexpr UINT32 kTpmAbsentOffset = 52;

// One question a bank: the PCR banks the platform uses, and those the TPM
// supports.
constexpr UINT8 kBankBits[] = {0x01, 0x02, 0x04, 0x08, 0x10};
constexpr UINT32 kActiveBanksOffset = 62;
constexpr UINT32 kSupportedBanksOffset = 67;
constexpr UINTN kSupportedBanksDataByte = 24;

void SetQuestion(UINT32 offset, UINT8 value) { SetVariableValue(kTpmQuestionsVariable, offset, 1, &value); }

bool TpmAbsent() {
  SetupInterfaceProtocol *setupInterface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, reinterpret_cast<void **>(&setupInterface))))
    return false;
  UINT8 *setup = nullptr;
  UINT64 size = 0;
  if (EFI_ERROR(setupInterface->FindVariableByName(kSetupVariableName, &kSetupVariableGuid, &setup, &size)) ||
      setup == nullptr || size <= setup_byte::TpmSupport)
    return false;
  return setup[setup_byte::TpmSupport] != 0 && MmioRead8(kTpmAccessRegister) == kNoDevice;
}

UINT8 ActivePcrBanks() {
  UINT8 bitmap[kPcrBitmapSize] = {};
  UINTN size = sizeof(bitmap);
  if (EFI_ERROR(gRT->GetVariable(kPcrBitmapName, &kPcrBitmapGuid, nullptr, &size, bitmap))) return 0;
  return bitmap[0];
}

}  // namespace

void SyncTpmQuestions() {
  const bool absent = TpmAbsent();
  TPM_INFORMATION_PROTOCOL *tpm = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gTpmInformationProtocolGuid, nullptr, reinterpret_cast<void **>(&tpm))) ||
      tpm->Data == nullptr)
    return;
  const UINT8 banks = ActivePcrBanks();

  for (const CopiedByte &copied : kCopiedTpmBytes) SetQuestion(copied.Offset, tpm->Data[copied.DataByte]);
  SetQuestion(kTpmAbsentOffset, absent ? 1 : 0);
  for (UINTN i = 0; i < std::size(kBankBits); ++i) {
    SetQuestion(kActiveBanksOffset + i, banks & kBankBits[i]);
    SetQuestion(kSupportedBanksOffset + i, tpm->Data[kSupportedBanksDataByte] & kBankBits[i]);
  }
}
