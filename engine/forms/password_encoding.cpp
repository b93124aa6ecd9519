#include "engine/forms/password_encoding.h"

#include <sha2.h>

#include <initializer_list>
#include <utility>

#include "platform/memory.h"
#include "resources/build_settings.h"

namespace {

using Digest = UINT8[SHA256_DIGEST_LENGTH];

void Hash(Digest out, std::initializer_list<std::pair<const void *, UINTN>> parts) {
  SHA2_CTX context{};
  SHA256Init(&context);
  for (const auto &[data, size] : parts) SHA256Update(&context, static_cast<const UINT8 *>(data), size);
  SHA256Final(out, &context);
}

}  // namespace

void EncodePassword(CHAR16 *buffer, UINTN size) {
  if (buffer == nullptr || size == 0) return;
  for (UINTN i = 0; i < size / sizeof(CHAR16); ++i)
    if (buffer[i] >= u'a' && buffer[i] <= u'z') buffer[i] = static_cast<CHAR16>(buffer[i] - u'a' + u'A');

  const UINTN saltSize = build_settings::kPasswordSaltSize;
  Digest digest;
  Hash(digest, {{build_settings::kPasswordSalt, saltSize}, {buffer, size}});
  for (UINT32 round = 1; round < build_settings::kPasswordDigestIterations; ++round)
    Hash(digest, {{build_settings::kPasswordSalt, saltSize}, {digest, sizeof(digest)}});

  // Stretch the digest over the whole field, one block per counter value.
  auto *out = reinterpret_cast<UINT8 *>(buffer);
  for (UINT32 block = 0; block * sizeof(Digest) < size; ++block) {
    Digest piece;
    Hash(piece, {{digest, sizeof(digest)}, {&block, sizeof(block)}});
    const UINTN offset = block * sizeof(Digest);
    const UINTN length = size - offset < sizeof(Digest) ? size - offset : sizeof(Digest);
    CopyMem(out + offset, piece, length);
  }
  ZeroMem(digest, sizeof(digest));
  if (size >= sizeof(CHAR16) && buffer[0] == 0) buffer[0] = 1;
}
