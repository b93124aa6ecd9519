// The state of the secure-boot key variables as setup shows it: for each of
// dbx, dbt, dbr, db, KEK and PK whether it is absent, present, equal to its
// default, its default and more, or holding one of the board's known
// platform certificates. Written to "SecureVarPresent" and pushed, with the
// secure-boot mode variables, into the Form Browser.
#pragma once

#include "platform/uefi/types.h"

inline constexpr CHAR16 kSecureVarPresentName[] = u"SecureVarPresent";

enum class KeyVariableState : UINT8 {
  Absent = 0,
  Present = 1,
  EqualsDefault = 2,
  DefaultAndMore = 3,
  KnownCertificate = 4,
};

// "SecureVarPresent": one state a key variable, in this order.
#pragma pack(push, 1)
struct SecureVarPresent {
  KeyVariableState Dbx;
  KeyVariableState Dbt;
  KeyVariableState Dbr;
  KeyVariableState Db;
  KeyVariableState Kek;
  KeyVariableState Pk;
};
#pragma pack(pop)
static_assert(sizeof(SecureVarPresent) == 6);

// After defaults or previous values are loaded. A key variable whose lists
// fail the check ends it and nothing is written.
void CheckSecureBootKeys();

// Pushes the six states and the secure-boot mode variables into the Form
// Browser as if from a form callback.
void PublishSecureBootState(const SecureVarPresent &states);
