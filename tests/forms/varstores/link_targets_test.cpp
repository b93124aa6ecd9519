// Where links open once every formset is merged: REF3 by formset and form,
// REF4 by the device path text of the driver that published the formset,
// REF5 by the EFI_HII_REF its value holds. The platform's device path text
// is stood in for by a protocol that names each vendor node by its GUID's
// first field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "platform/pool.h"
#include "platform/uefi/protocols/device_path_to_text.h"
#include "tests/engine_util/util_machine_test.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

// Publishes two formsets on two simulated drivers, loads them together and checks the page and
// question each link ends up with. SetUp installs the text protocol, publishes the target formset
// as device 1 and a source formset with eight links as device 2, and calls LoadAllHiiFormSets once
// both are in the database. The test finds the links by question ID through Control and compares
// them with a table. A link that cannot be resolved is expected to stay on the source page.
constexpr EFI_GUID kTargetGuid = {0x3C81F0A2, 0x5E64, 0x4B19, {0x8D, 0x27, 0x90, 0x1A, 0x6F, 0x33, 0xC2, 0x01}};
constexpr EFI_GUID kSourceGuid = {0x3C81F0A2, 0x5E64, 0x4B19, {0x8D, 0x27, 0x90, 0x1A, 0x6F, 0x33, 0xC2, 0x02}};
constexpr UINT16 kTargetQuestion = 0x700;
constexpr UINT16 kMissingQuestion = 0x799;

#pragma pack(push, 1)
// Packed so that End follows the GUID directly: a device path is walked by node lengths, and the
// first node's 4 + 16 = 20 bytes must lead exactly to End.
struct VendorPath {
  EFI_DEVICE_PATH_PROTOCOL Node;
  EFI_GUID Vendor;
  EFI_DEVICE_PATH_PROTOCOL End;
};
#pragma pack(pop)

// Type 1 with subtype 4 is a hardware vendor node, and 0x7F with 0xFF ends the whole path. The
// number goes into Data1, the one field PathText prints.
VendorPath PathOf(UINT32 number) {
  VendorPath path{};
  path.Node = {1, 4, {sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID), 0}};
  path.Vendor = {number, 0, 0, {}};
  path.End = {0x7F, 0xFF, {sizeof(EFI_DEVICE_PATH_PROTOCOL), 0}};
  return path;
}

CHAR16 *EFIAPI NodeText(const EFI_DEVICE_PATH_PROTOCOL *, BOOLEAN, BOOLEAN) { return nullptr; }
// Reads the path as a VendorPath without looking at its node types, so it suits paths made by
// PathOf. Adding Data1 to the character 0 gives a digit for 0 to 9: device 1 becomes VenHw(1). The
// text is a pool block because the protocol leaves freeing it to the caller.
CHAR16 *EFIAPI PathText(const EFI_DEVICE_PATH_PROTOCOL *path, BOOLEAN, BOOLEAN) {
  const auto *vendor = reinterpret_cast<const VendorPath *>(path);
  const std::u16string text = u"VenHw(" + std::u16string(1, u'0' + vendor->Vendor.Data1) + u")";
  return static_cast<CHAR16 *>(AllocateCopyPool((text.size() + 1) * sizeof(CHAR16), text.c_str()));
}
EFI_DEVICE_PATH_TO_TEXT_PROTOCOL gPathToText = {NodeText, PathText};

// A REF5 whose standard default is the EFI_HII_REF {question, form,
// formset, device path string}.
forms::Bytes ValueLink(UINT16 id, UINT16 prompt, UINT16 question, const EFI_GUID &formSet = kTargetGuid,
                       EFI_STRING_ID devicePath = 0) {
  // The 13-byte REF has no room for a target, so the link depends on its value. The top bit of the
  // length byte opens a scope for the default below. IDs are little-endian: 0x604 is stored as 04
  // 06.
  forms::Bytes link = {static_cast<UINT8>(IfrOp::Ref),
                       0x80 | 13,
                       UINT8(prompt),
                       UINT8(prompt >> 8),
                       0,
                       0,
                       UINT8(id),
                       UINT8(id >> 8),
                       0,
                       0,
                       0,
                       0,
                       0};
  // The form is fixed at 2, the target's form that holds the checkbox.
  IfrRefValue value{question, 2, formSet, devicePath};
  // Five bytes come before the value: opcode, length, the two-byte default ID, where 0 is the
  // standard default, and the value's type.
  forms::Bytes deflt = {static_cast<UINT8>(IfrOp::Default), 5 + sizeof(value), 0, 0, static_cast<UINT8>(IfrType::Ref)};
  const auto *bytes = reinterpret_cast<const UINT8 *>(&value);
  deflt.insert(deflt.end(), bytes, bytes + sizeof(value));
  link.insert(link.end(), deflt.begin(), deflt.end());
  // Closes the scope the REF opened; without it the form's next opcodes would count as nested in
  // this link.
  link.insert(link.end(), {static_cast<UINT8>(IfrOp::End), 2});
  return link;
}

class LinkTargets : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    EFI_HANDLE protocol = nullptr;
    ASSERT_EQ(
        gBS->InstallProtocolInterface(&protocol, &gEfiDevicePathToTextProtocolGuid, EFI_NATIVE_INTERFACE, &gPathToText),
        EFI_SUCCESS);

    forms::FormSet target({.Guid = kTargetGuid, .Title = 2, .Help = 3});
    target.VarStoreEfi(1, kTargetGuid, "Target", 7, 1);
    // The links name form 2, so one that finds the formset but opens its first form fails the
    // test.
    target.AddForm(1, 4).Text(5);
    target.AddForm(2, 6).CheckBox({.Prompt = 7, .Help = 8, .Id = kTargetQuestion, .VarStore = 1});
    Publish(forms::PackageList(kTargetGuid, {target.Package()}), 1);

    forms::StringTable strings;
    // The links carry a device path as a string ID, which has a meaning only within the source's
    // own package list, so these strings are published together with it. VenHw(1) is the text of
    // the target's driver; no driver here has the number 9.
    const EFI_STRING_ID matching = strings.Add(u"VenHw(1)");
    const EFI_STRING_ID other = strings.Add(u"VenHw(9)");
    forms::FormSet source({.Guid = kSourceGuid, .Title = 2, .Help = 3});
    forms::Form &form = source.AddForm(1, 4);
    form.RefDevice({.Prompt = 40, .Id = 0x601}, kTargetGuid, 2, kTargetQuestion, matching);
    form.RefDevice({.Prompt = 41, .Id = 0x602}, kTargetGuid, 2, kTargetQuestion, other);
    form.RefFormSet({.Prompt = 42, .Id = 0x603}, kTargetGuid, 2);
    form.Raw(ValueLink(0x604, 43, kTargetQuestion));
    form.Raw(ValueLink(0x605, 44, kMissingQuestion));
    // By the device alone: whichever formset of that driver has the form.
    form.RefDevice({.Prompt = 45, .Id = 0x606}, EFI_GUID{}, 2, kTargetQuestion, matching);
    form.Raw(ValueLink(0x607, 46, kTargetQuestion, EFI_GUID{}, matching));
    form.Raw(ValueLink(0x608, 47, kTargetQuestion, EFI_GUID{}, other));
    Publish(forms::PackageList(kSourceGuid, {source.Package(), strings.Package("en-US")}), 2);
    ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  }
  // The form data is released first, while the base fixture is still up.
  void TearDown() override {
    FreeHiiFormData();
    UtilMachineTest::TearDown();
  }

  // device is both the index into paths_, so at most 2, and the digit in the path's text. The
  // protocol is installed as a pointer to the array slot, so each driver needs a slot of its own.
  // Passing the driver handle to NewPackageList is what ties the formset to its device path.
  void Publish(const forms::Bytes &list, UINT32 device) {
    paths_[device] = PathOf(device);
    EFI_HANDLE driver = nullptr;
    ASSERT_EQ(
        gBS->InstallProtocolInterface(&driver, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, &paths_[device]),
        EFI_SUCCESS);
    EFI_HII_HANDLE handle = nullptr;
    ASSERT_EQ(gHiiDatabase->NewPackageList(
                  gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()), driver, &handle),
              EFI_SUCCESS);
  }
  // The first match over the pages wins, which is enough because the two formsets share no
  // question ID. pageIndex is left unchanged when nothing matches.
  static const ControlInfo *Control(UINT16 questionId, UINT32 *pageIndex = nullptr) {
    for (UINT32 p = 0; p < GetPageCount(); ++p) {
      UINT32 count = 0;
      if (GetPageControlCount(p, &count) != EFI_SUCCESS) continue;
      for (UINT32 c = 0; c < count; ++c) {
        ControlInfo *control = nullptr;
        if (GetPageControl(p, c, &control) == EFI_SUCCESS && control != nullptr && control->QuestionId == questionId) {
          if (pageIndex != nullptr) *pageIndex = p;
          return control;
        }
      }
    }
    return nullptr;
  }

  VendorPath paths_[3] = {};
};

TEST_F(LinkTargets, LinksOpenTheFormTheirDevicePathFormSetOrValueNames) {
  UINT32 targetPage = 0;
  UINT32 sourcePage = 0;
  ASSERT_NE(Control(kTargetQuestion, &targetPage), nullptr);
  ASSERT_NE(Control(0x601, &sourcePage), nullptr);
  // On a shared page, a resolved link and one left in place would have the same destination.
  ASSERT_NE(targetPage, sourcePage);

  // What a failed lookup leaves depends on the opcode. The REF4 to VenHw(9) keeps the question
  // written in it, while the two failed REF5 links expect 44 and 47, the prompt IDs SetUp gave
  // them. The REF3 names no question, hence 0. For 0x605 the formset and form exist, and the
  // missing question alone keeps it on the source page.
  const struct {
    const char *What;
    UINT16 Question;
    UINT32 Destination;
    UINT16 Target;
  } cases[] = {
      {"REF4 whose device path text is the target driver's", 0x601, targetPage, kTargetQuestion},
      {"REF4 naming a device no formset has", 0x602, sourcePage, kTargetQuestion},
      {"REF3 by formset and form", 0x603, targetPage, 0},
      {"REF5 whose value names a question of the target form", 0x604, targetPage, kTargetQuestion},
      {"REF5 whose question is on no such form", 0x605, sourcePage, 44},
      {"REF4 by the device path alone", 0x606, targetPage, kTargetQuestion},
      {"REF5 by the device path alone", 0x607, targetPage, kTargetQuestion},
      {"REF5 naming a device no formset has", 0x608, sourcePage, 47},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    const ControlInfo *link = Control(c.Question);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Type(), control_type::kLink);
    EXPECT_EQ(link->DestinationPage, c.Destination);
    EXPECT_EQ(link->TargetQuestion, c.Target);
  }
  // A link to another formset's form makes that page a child of the link's.
  PageInfo *target = nullptr;
  ASSERT_EQ(GetPageInfo(targetPage, &target), EFI_SUCCESS);
  EXPECT_EQ(target->ParentPage, sourcePage);
}

}  // namespace
