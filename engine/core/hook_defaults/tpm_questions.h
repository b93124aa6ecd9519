// Setup's TPM questions filled from what the platform found: the TPM's
// state bytes, whether a TPM answers at all, and the PCR banks in use.
#pragma once

// Of the hook after defaults are loaded.
void SyncTpmQuestions();
