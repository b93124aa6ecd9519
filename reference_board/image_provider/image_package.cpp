/*
 * Looks up one picture by scanning the package's entry table, and returns a view into the package.
 */
#include "reference_board/image_provider/image_package.h"

#include "platform/byte_reader.h"

std::span<const UINT8> FindPackagedImage(std::span<const UINT8> package, UINT16 imageId) {
  ByteReader in(package);
  if (in.U32() != kImagePackageMagic) return {};
  const UINT32 count = in.U32();
  for (UINT32 i = 0; i < count && in.Ok(); ++i) {
    const UINT16 id = in.U16();
    in.U16();
    const UINT32 offset = in.U32();
    const UINT32 size = in.U32();
    if (!in.Ok() || id != imageId) continue;
    // Comparing size with what remains after offset avoids an offset + size that could wrap.
    if (offset > package.size() || size > package.size() - offset) return {};
    return package.subspan(offset, size);
  }
  return {};
}
