// The package lists of the forms loader's fuzz entry: an intact formset
// that every run publishes, the wrapping of fuzzed opcodes into a forms
// package, and the formsets whose bodies seed the replay.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/forms/form_builder.h"

namespace ifr_fuzz {

// Package list header, forms package header, end package.
inline constexpr size_t kWrapperBytes = 20 + 4 + 4;
// The forms package header written by WrapOpcodes has three bytes for its length, so 0xFFFFFF is
// the most it can state. ifr_conditions_fuzz.cpp adds kWrapperBytes to the input size before
// comparing, so the largest input it loads is 16777215 - 28 = 16777187 bytes.
inline constexpr size_t kLargestPackage = 0xFFFFFF;
// These two counts follow from IntactList, one AddForm and one CheckBox, and must change with it.
inline constexpr uint32_t kIntactPages = 1;
inline constexpr uint32_t kIntactQuestions = 1;

inline constexpr EFI_GUID kIntactGuid = {0x7A0E4C19, 0x3D52, 0x4B8F, {0xA1, 0x6E, 0x0C, 0x93, 0x5B, 0x27, 0xD4, 0x01}};
inline constexpr EFI_GUID kFuzzedListGuid = {
    0x7A0E4C19, 0x3D52, 0x4B8F, {0xA1, 0x6E, 0x0C, 0x93, 0x5B, 0x27, 0xD4, 0x02}};
inline constexpr EFI_GUID kSeedGuid = {0x7A0E4C19, 0x3D52, 0x4B8F, {0xA1, 0x6E, 0x0C, 0x93, 0x5B, 0x27, 0xD4, 0x03}};
inline constexpr EFI_GUID kSeedStoreGuid = {
    0x7A0E4C19, 0x3D52, 0x4B8F, {0xA1, 0x6E, 0x0C, 0x93, 0x5B, 0x27, 0xD4, 0x04}};
inline constexpr EFI_GUID kSeedGroup = {0x7A0E4C19, 0x3D52, 0x4B8F, {0xA1, 0x6E, 0x0C, 0x93, 0x5B, 0x27, 0xD4, 0x05}};

inline std::vector<uint8_t> IntactList() {
  forms::FormSet formSet({.Guid = kIntactGuid, .Title = 2, .Help = 3});
  formSet.VarStoreEfi(1, kIntactGuid, "Intact", 7, 1);
  // The seeds' RefFormSet and RefDevice links name this formset's GUID, form 1 and question 0x100,
  // so a new id here must be carried over there.
  formSet.AddForm(1, 4).CheckBox({.Prompt = 5, .Help = 6, .Id = 0x100, .VarStore = 1, .VarOffset = 0});
  return forms::PackageList(kIntactGuid, {formSet.Package()});
}

// A package list whose forms package holds the opcodes as they are.
inline std::vector<uint8_t> WrapOpcodes(const uint8_t *data, size_t size) {
  // The package length counts its own 4-byte header, and the list length counts everything: 10
  // bytes of opcodes give forms = 14 and total = 20 + 14 + 4 = 38.
  const uint32_t forms = static_cast<uint32_t>(size + 4);
  const uint32_t total = static_cast<uint32_t>(size + kWrapperBytes);
  std::vector<uint8_t> list(sizeof(EFI_GUID));
  std::memcpy(list.data(), &kFuzzedListGuid, sizeof(EFI_GUID));
  // Little-endian, lowest byte first: a total of 38 becomes 26 00 00 00 in hex, which completes
  // the 20-byte list header after the 16-byte GUID.
  for (int i = 0; i < 4; ++i) list.push_back(static_cast<uint8_t>(total >> (8 * i)));
  // The type takes the fourth byte, so bits 24 and up of the length are dropped; the caller must
  // keep the size within kLargestPackage.
  list.insert(list.end(), {uint8_t(forms), uint8_t(forms >> 8), uint8_t(forms >> 16), forms::package_type::kForms});
  list.insert(list.end(), data, data + size);
  list.insert(list.end(), {4, 0, 0, forms::package_type::kEnd});
  return list;
}

// Formsets that touch every kind of statement, store, link and condition
// the loader reads; their forms packages without the header seed the replay.
inline std::vector<std::vector<uint8_t>> SeedPackages() {
  using forms::Expr;
  forms::FormSet formSet({.Guid = kSeedGuid, .Title = 2, .Help = 3, .Class = 1, .SubClass = 0});
  // Questions in store 1 must fit its 32 bytes; the password, the last of them, starts at offset
  // 16.
  formSet.VarStore(1, kSeedStoreGuid, "Seed", 32);
  formSet.VarStoreEfi(2, kSeedStoreGuid, "SeedEfi", 7, 8);
  formSet.NameValue(3, kSeedStoreGuid);
  forms::Form &main = formSet.AddForm(1, 4);
  main.Subtitle(5);
  main.OneOf({.Prompt = 6, .Help = 7, .Id = 0x10, .VarStore = 1, .VarOffset = 0, .Flags = 0x04}, forms::NumericSize::U8,
             {{8, 0, forms::option_flags::kDefault}, {9, 1, 0}}, {.NoSubmitIf = {{10, Expr::IdEquals(0x10, 1)}}});
  // The condition reads the one-of above, whose default option has value 0, so the numeric is
  // suppressed only once that question holds 1.
  main.SuppressIf(Expr::IdEquals(0x10, 1), [&] {
    main.Numeric({.Prompt = 11, .Help = 12, .Id = 0x11, .VarStore = 1, .VarOffset = 2}, forms::NumericSize::U16, 0, 100,
                 1, 0, {.StandardDefault = 5, .ManufacturingDefault = 6, .RefreshInterval = 3});
  });
  main.GrayOutIf(Expr::Question(0x10) == Expr::Constant(0), [&] {
    main.CheckBox({.Prompt = 13, .Help = 14, .Id = 0x12, .VarStore = 2, .VarOffset = 0}, 0,
                  {.RefreshGroup = kSeedGroup});
  });
  main.String({.Prompt = 15, .Help = 16, .Id = 0x13, .VarStore = 1, .VarOffset = 4}, 1, 6, 0, {.DefaultText = 17});
  main.Password({.Prompt = 18, .Help = 19, .Id = 0x14, .VarStore = 1, .VarOffset = 16}, 1, 4);
  main.OrderedList({.Prompt = 20, .Help = 21, .Id = 0x15, .VarStore = 2, .VarOffset = 2}, 3, forms::NumericSize::U8,
                   {{22, 1, 0}, {23, 2, 0}, {24, 3, 0}}, 0, {.DefaultBuffer = {3, 2, 1}});
  // Store 3 is a name/value store, where this field holds the string id of the value's name rather
  // than a byte offset; 27 continues the run of string ids.
  main.Numeric({.Prompt = 25, .Help = 26, .Id = 0x16, .VarStore = 3, .VarOffset = 27}, forms::NumericSize::U32, 0, 9,
               1);
  main.Date({.Prompt = 28, .Help = 29, .Id = 0x17});
  main.Time({.Prompt = 30, .Help = 31, .Id = 0x18});
  main.Action({.Prompt = 32, .Help = 33, .Id = 0x19, .Flags = 0x04}, 34);
  // The rule refers to itself, so a reader that follows rule references meets a cycle.
  main.Rule(1, Expr::IdEquals(0x10, 0) || Expr::RuleRef(1));
  main.Ref({.Prompt = 35, .Help = 36, .Id = 0x1A}, 2);
  main.RefQuestion({.Prompt = 37, .Help = 38, .Id = 0x1B}, 2, 0x20);
  main.RefFormSet({.Prompt = 39, .Help = 40, .Id = 0x1C}, kIntactGuid, 1, 0x100);
  main.RefDevice({.Prompt = 41, .Help = 42, .Id = 0x1D}, kIntactGuid, 1, 0x100, 43);
  main.ResetButton(44, 45, forms::DefaultStore::Standard);
  forms::Form &second = formSet.AddForm(2, 46);
  second.Locked();
  second.ModalTag();
  second.Text(47, 48);
  second.CheckBox({.Prompt = 49, .Help = 50, .Id = 0x20, .VarStore = 2, .VarOffset = 1},
                  forms::checkbox_flags::kDefault);
  // Links back to form 1, which links here, so the pages form a loop as well.
  second.Ref({.Prompt = 51, .Help = 52, .Id = 0x21}, 1);
  second.DisableIf(Expr::True(), [&] { second.Text(53); });

  forms::FormSet small({.Guid = kSeedGuid, .Title = 2, .Help = 3});
  small.AddForm(7, 4).Text(5);

  std::vector<std::vector<uint8_t>> seeds;
  for (const forms::FormSet *each : {&formSet, &small}) {
    const std::vector<uint8_t> package = each->Package();
    // Drops the 4-byte package header, because WrapOpcodes puts a new one before the opcodes;
    // keeping it would make the loader read header bytes as opcodes.
    seeds.emplace_back(package.begin() + 4, package.end());
  }
  return seeds;
}

}  // namespace ifr_fuzz
