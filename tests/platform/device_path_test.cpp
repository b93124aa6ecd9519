// Device path size, copy and append, including paths whose nodes lie about
// their length.
#include <vector>

#include <gtest/gtest.h>

#include "platform/device_path.h"
#include "platform/pool.h"
#include "tests/platform/malloc_boot_services.h"

namespace {

using Bytes = std::vector<UINT8>;

// PCI device 2 function 0, then USB port 3, then the end node.
const Bytes kPciNode = {0x01, 0x01, 0x06, 0x00, 0x00, 0x02};
const Bytes kUsbNode = {0x03, 0x05, 0x06, 0x00, 0x03, 0x00};
const Bytes kEndNode = {0x7F, 0xFF, 0x04, 0x00};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes &part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

const EFI_DEVICE_PATH_PROTOCOL *AsPath(const Bytes &bytes) {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(bytes.data());
}

// The bytes of a pool path up to and including its end node; the path is
// freed.
Bytes Take(EFI_DEVICE_PATH_PROTOCOL *path) {
  EXPECT_NE(path, nullptr);
  if (path == nullptr) return {};
  const UINTN size = GetDevicePathSize(path);
  const auto *bytes = reinterpret_cast<const UINT8 *>(path);
  Bytes copy(bytes, bytes + size);
  FreePool(path);
  return copy;
}

class DevicePath : public testing::Test {
  MallocBootServices pool_;
};

TEST_F(DevicePath, SizeCountsEveryNodeAndTheEnd) {
  EXPECT_EQ(GetDevicePathSize(nullptr), 0u);
  EXPECT_EQ(GetDevicePathSize(AsPath(kEndNode)), 4u);
  EXPECT_EQ(GetDevicePathSize(AsPath(Join({kPciNode, kUsbNode, kEndNode}))), 16u);
  // An end-of-instance node does not end the whole path.
  const Bytes twoInstances = Join({kPciNode, {0x7F, 0x01, 0x04, 0x00}, kUsbNode, kEndNode});
  EXPECT_EQ(GetDevicePathSize(AsPath(twoInstances)), 20u);
}

TEST_F(DevicePath, CopiesAndAppendsEndWithAnEndNode) {
  const Bytes path = Join({kPciNode, kEndNode});
  EXPECT_EQ(Take(DuplicateDevicePath(AsPath(path))), path);
  EXPECT_EQ(DuplicateDevicePath(nullptr), nullptr);
  EXPECT_EQ(Take(AppendDevicePathNode(AsPath(path), AsPath(kUsbNode))), Join({kPciNode, kUsbNode, kEndNode}));
  EXPECT_EQ(Take(AppendDevicePathNode(nullptr, AsPath(kUsbNode))), Join({kUsbNode, kEndNode}));
  EXPECT_EQ(Take(AppendDevicePathNode(AsPath(path), nullptr)), path);
  EXPECT_EQ(Take(AppendDevicePathNode(nullptr, nullptr)), kEndNode);
}

TEST_F(DevicePath, MalformedNodeEndsTheWalkAndCopiesAreStillTerminated) {
  struct Malformed {
    const char *What;
    Bytes Path;
    UINTN Body;  // bytes before the bad node
  };
  const Malformed cases[] = {
      {"node of length 0", Join({kPciNode, {0x03, 0x05, 0x00, 0x00}}), 6},
      {"node of length 2", Join({kPciNode, kUsbNode, {0x03, 0x05, 0x02, 0x00}, kEndNode}), 12},
      {"node of type 0", Join({kPciNode, {0x00, 0x01, 0x06, 0x00, 0x00, 0x00}, kEndNode}), 6},
      {"bad first node", {0x01, 0x01, 0x03, 0x00}, 0},
  };
  for (const Malformed &c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(GetDevicePathSize(AsPath(c.Path)), c.Body);
    const Bytes body(c.Path.begin(), c.Path.begin() + static_cast<long>(c.Body));
    EXPECT_EQ(Take(DuplicateDevicePath(AsPath(c.Path))), Join({body, kEndNode}));
    EXPECT_EQ(Take(AppendDevicePathNode(AsPath(c.Path), AsPath(kUsbNode))), Join({body, kUsbNode, kEndNode}));
  }
}

TEST_F(DevicePath, MalformedNodeIsNotAppended) {
  const Bytes path = Join({kPciNode, kEndNode});
  const Bytes shortNode = {0x03, 0x05, 0x01, 0x00};
  EXPECT_EQ(Take(AppendDevicePathNode(AsPath(path), AsPath(shortNode))), path);
}

}  // namespace
