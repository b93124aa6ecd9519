// The firmware image handed over in a capsule: found through the capsule
// HOBs, unwrapped from a wrapper capsule, and passed over whenever the
// sizes in a header do not fit the length its HOB gives.
#include "board/post_hooks/flash_capsule.h"

#include <cstring>
#include <optional>

#include "engine/core/util/platform_tables.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr EFI_GUID kOtherCapsuleGuid = {0x6DCBD5ED, 0xE82D, 0x4C44, {0xBD, 0xA1, 0x71, 0x94, 0x19, 0x9A, 0xD9, 0x2A}};
constexpr UINT32 kHeaderSize = 28;

// Lays out a capsule header by hand: GUID at 0, header size at 16, flags left zero at 20, image
// size at 24. The two sizes are claims that nothing here compares with total, which lets the cases
// state sizes that do not fit.
Bytes Capsule(const EFI_GUID &guid, UINT32 headerSize, UINT32 imageSize, size_t total) {
  // At least 28 bytes are allocated, so the copies below stay inside the vector however small
  // total is.
  Bytes bytes(total > kHeaderSize ? total : kHeaderSize, 0);
  std::memcpy(bytes.data(), &guid, sizeof(guid));
  std::memcpy(bytes.data() + 16, &headerSize, 4);
  std::memcpy(bytes.data() + 24, &imageSize, 4);
  return bytes;
}

// A wrapper of wrapperHeader bytes (the wrapper's own header padded) around inner.
Bytes Wrapped(UINT32 wrapperHeader, const Bytes &inner) {
  Bytes bytes = Capsule(kWrapperCapsuleGuid, wrapperHeader, static_cast<UINT32>(inner.size()), wrapperHeader);
  // Capsule returns no fewer than 28 bytes, so this cut makes inner begin exactly at wrapperHeader
  // even for a smaller value. For the 64 used below it changes nothing.
  bytes.resize(wrapperHeader);
  bytes.insert(bytes.end(), inner.begin(), inner.end());
  return bytes;
}

// Length is kept apart from Memory.size() so that a HOB can claim less than the memory really
// holds.
struct Held {
  Bytes Memory;
  UINT64 Length = 0;  // what the HOB claims
};

// A handoff HOB, one capsule HOB per capsule, the end.
Bytes HobList(std::vector<Held> &capsules) {
  // A HOB list is walked by adding each header's length, so the 56 bytes reserved here must agree
  // with the length in the handoff header. The rest of that HOB stays zero.
  Bytes list(56, 0);
  const EFI_HOB_GENERIC_HEADER handoff{EFI_HOB_TYPE_HANDOFF, 56, 0};
  std::memcpy(list.data(), &handoff, sizeof(handoff));
  for (Held &capsule : capsules) {
    Bytes hob(24, 0);
    const EFI_HOB_GENERIC_HEADER header{EFI_HOB_TYPE_UEFI_CAPSULE, 24, 0};
    // The HOB carries the address of the vector's own bytes, so the capsules must not be resized
    // or destroyed while the list is in use.
    const UINT64 base = reinterpret_cast<UINTN>(capsule.Memory.data());
    std::memcpy(hob.data(), &header, sizeof(header));
    std::memcpy(hob.data() + 8, &base, 8);
    std::memcpy(hob.data() + 16, &capsule.Length, 8);
    list.insert(list.end(), hob.begin(), hob.end());
  }
  const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, 8, 0};
  const auto *endBytes = reinterpret_cast<const UINT8 *>(&end);
  list.insert(list.end(), endBytes, endBytes + sizeof(end));
  return list;
}

class FlashCapsule : public UtilMachineTest {};

TEST_F(FlashCapsule, TheFirstImageThatFitsItsLengthIsFoundUnwrapped) {
  const Bytes image = Capsule(kFirmwareImageCapsuleGuid, kHeaderSize, 0x100, 0x100);
  struct Case {
    const char *Name;
    std::vector<Held> Capsules;
    std::optional<size_t> Found;  // which capsule
    UINT64 Offset = 0;            // of the image within it
    UINT64 Size = 0;
  };
  std::vector<Case> cases;
  cases.push_back({"plain image", {{image, 0x100}}, 0, 0, 0x100});
  cases.push_back({"wrapped image", {{Wrapped(64, image), 64 + 0x100}}, 0, 64, 0x100});
  cases.push_back({"another kind of capsule, then the image",
                   {{Capsule(kOtherCapsuleGuid, kHeaderSize, 0x40, 0x40), 0x40}, {image, 0x100}},
                   1,
                   0,
                   0x100});
  // The inner header claims 0x200 bytes, but after the 64-byte wrapper header 0x100 of the 0x140
  // remain, so the search moves on to the second capsule.
  cases.push_back(
      {"a wrapped image shorter than its image size, then the image",
       {{Wrapped(64, Capsule(kFirmwareImageCapsuleGuid, kHeaderSize, 0x200, 0x100)), 64 + 0x100}, {image, 0x100}},
       1,
       0,
       0x100});
  // The memory does hold a good image at offset 64; the claimed length of 48 alone must rule it
  // out.
  cases.push_back(
      {"a wrapper whose header size exceeds its length", {{Wrapped(64, image), 48}, {image, 0x100}}, 1, 0, 0x100});
  // Of the claimed 72 bytes 64 are wrapper, leaving 8 for an inner header that needs 28.
  cases.push_back({"a wrapper around nothing but a header's worth", {{Wrapped(64, image), 64 + 8}}, std::nullopt});
  // Sixteen bytes cover the GUID and nothing more, so the sizes behind it may not be used.
  cases.push_back({"a capsule too short for its header", {{image, 16}}, std::nullopt});
  // Added as a 32-bit quantity, 0xFFFFFFF0 steps 16 bytes back, so a check made on the wrapped sum
  // could pass. The header size has to be held against the length of 0x40.
  cases.push_back({"a wrapper whose header size wraps the address back",
                   {{Capsule(kWrapperCapsuleGuid, 0xFFFFFFF0u, 0, 0x40), 0x40}},
                   std::nullopt});

  for (Case &c : cases) {
    SCOPED_TRACE(c.Name);
    const Bytes list = HobList(c.Capsules);
    // Installing under the same GUID replaces the previous case's list. The table keeps just the
    // pointer, so list must live until the search is done.
    ASSERT_EQ(
        BS()->InstallConfigurationTable(const_cast<EFI_GUID *>(&gEfiHobListGuid), const_cast<UINT8 *>(list.data())),
        EFI_SUCCESS);
    // No capsule can lie at the address of this local, so finding it unchanged, with 0x5A5A in
    // size, proves that a failed search writes neither output.
    int untouched = 0;
    void *found = &untouched;
    UINT64 size = 0x5A5A;
    FindFlashCapsuleHob(&found, &size);
    if (c.Found) {
      EXPECT_EQ(found, c.Capsules[*c.Found].Memory.data() + c.Offset);
      EXPECT_EQ(size, c.Size);
    } else {
      EXPECT_EQ(found, &untouched);
      EXPECT_EQ(size, 0x5A5Au);
    }
  }
}

TEST_F(FlashCapsule, WithoutAHobListNothingIsFound) {
  int untouched = 0;
  void *found = &untouched;
  UINT64 size = 7;
  FindFlashCapsuleHob(&found, &size);
  EXPECT_EQ(found, &untouched);
  EXPECT_EQ(size, 7u);
}

}  // namespace
