// Device path walking and copying. A path comes from outside the driver, so
// a node too short to hold its own header ends the walk instead of making
// it loop or run backwards.
#include "platform/device_path.h"

#include "platform/memory.h"
#include "platform/pool.h"

namespace {
constexpr UINTN kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr UINT8 kNoNodeType = 0;

bool IsMalformed(const EFI_DEVICE_PATH_PROTOCOL *node) {
  return node->Type == kNoNodeType || DevicePathNodeLength(node) < kNodeHeaderSize;
}

struct PathExtent {
  UINTN BodySize = 0;  // bytes of the nodes before the end (or the bad node)
  bool Terminated = false;
};

PathExtent Measure(const EFI_DEVICE_PATH_PROTOCOL *path) {
  PathExtent extent;
  if (path == nullptr) return extent;
  const EFI_DEVICE_PATH_PROTOCOL *node = path;
  while (!IsDevicePathEnd(node)) {
    if (IsMalformed(node)) return extent;
    extent.BodySize += DevicePathNodeLength(node);
    node = NextDevicePathNode(node);
  }
  extent.Terminated = true;
  return extent;
}

void WriteEndNode(UINT8 *at) {
  auto *end = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(at);
  end->Type = END_DEVICE_PATH_TYPE;
  end->SubType = END_ENTIRE_DEVICE_PATH_SUBTYPE;
  end->Length[0] = static_cast<UINT8>(kNodeHeaderSize);
  end->Length[1] = 0;
}

// A pool block of the first bodySize bytes of path, the extra bytes of
// node, and an end node.
EFI_DEVICE_PATH_PROTOCOL *Compose(const EFI_DEVICE_PATH_PROTOCOL *path, UINTN bodySize,
                                  const EFI_DEVICE_PATH_PROTOCOL *node, UINTN nodeSize) {
  auto *bytes = static_cast<UINT8 *>(AllocatePool(bodySize + nodeSize + kNodeHeaderSize));
  if (bytes == nullptr) return nullptr;
  if (bodySize != 0) CopyMem(bytes, path, bodySize);
  if (nodeSize != 0) CopyMem(bytes + bodySize, node, nodeSize);
  WriteEndNode(bytes + bodySize + nodeSize);
  return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(bytes);
}
}  // namespace

UINT16 DevicePathNodeLength(const EFI_DEVICE_PATH_PROTOCOL *node) {
  return static_cast<UINT16>(node->Length[0] | (node->Length[1] << 8));
}

const EFI_DEVICE_PATH_PROTOCOL *NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL *node) {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(reinterpret_cast<const UINT8 *>(node) +
                                                            DevicePathNodeLength(node));
}

bool IsDevicePathEnd(const EFI_DEVICE_PATH_PROTOCOL *node) {
  return node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

UINTN GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL *path) {
  const PathExtent extent = Measure(path);
  return extent.BodySize + (extent.Terminated ? kNodeHeaderSize : 0);
}

EFI_DEVICE_PATH_PROTOCOL *DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  if (path == nullptr) return nullptr;
  return Compose(path, Measure(path).BodySize, nullptr, 0);
}

EFI_DEVICE_PATH_PROTOCOL *AppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL *path,
                                               const EFI_DEVICE_PATH_PROTOCOL *node) {
  const UINTN nodeSize =
      (node == nullptr || IsMalformed(node) || IsDevicePathEnd(node)) ? 0 : DevicePathNodeLength(node);
  return Compose(path, Measure(path).BodySize, node, nodeSize);
}
