// The files the probe draws from, linked into its image: the two font
// faces and two PNG files, one sound and one damaged.
#pragma once

#include <stddef.h>

struct ProbeBlob {
  const unsigned char *Data;
  size_t Size;
};

extern "C" const ProbeBlob kProbeDroidSans;
extern "C" const ProbeBlob kProbeWqy;
extern "C" const ProbeBlob kProbeGoodPng;
extern "C" const ProbeBlob kProbeDamagedPng;
