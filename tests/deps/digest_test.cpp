// MD5 and SHA-256 against the examples published with their standards
// (RFC 1321, FIPS 180-2).
#include <gtest/gtest.h>
#include <md5.h>
#include <sha2.h>

#include <cstdio>
#include <string>

namespace {

// Two lower-case digits per byte with the leading zero kept, so 10 becomes 0a; the buffer holds
// the pair and its terminator.
std::string Hex(const uint8_t *bytes, size_t length) {
  std::string text;
  char pair[3];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// Digests are stored as lower-case hex because they are compared with Hex's output as text.
struct DigestCase {
  const char *Message;
  const char *Md5;
  const char *Sha256;
};

// The last message has 56 bytes. With the padding's marker byte and 8-byte length that makes 65,
// one more than a 64-byte block, so padding spills into a second block.
const DigestCase kCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

TEST(Digest, PublishedExamples) {
  for (const DigestCase &c : kCases) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(c.Message);
    // The terminator is not counted. For the empty message this is 0, so the byte loop never runs
    // and the digest comes from padding alone.
    const size_t length = std::char_traits<char>::length(c.Message);

    MD5_CTX md5;
    // A context must be initialised, fed and finished in that order, and each message starts with
    // a fresh one.
    MD5Init(&md5);
    MD5Update(&md5, bytes, length);
    uint8_t md5Digest[MD5_DIGEST_LENGTH];
    MD5Final(md5Digest, &md5);
    EXPECT_EQ(Hex(md5Digest, sizeof(md5Digest)), c.Md5) << '"' << c.Message << '"';

    // Fed a byte at a time, so block boundaries fall everywhere.
    SHA2_CTX sha;
    SHA256Init(&sha);
    for (size_t i = 0; i < length; ++i) SHA256Update(&sha, bytes + i, 1);
    uint8_t shaDigest[SHA256_DIGEST_LENGTH];
    SHA256Final(shaDigest, &sha);
    EXPECT_EQ(Hex(shaDigest, sizeof(shaDigest)), c.Sha256) << '"' << c.Message << '"';
  }
}

TEST(Digest, MillionAs) {
  SHA2_CTX sha;
  SHA256Init(&sha);
  const std::string thousand(1000, 'a');
  // A thousand bytes are 15 blocks of 64 and 40 bytes over, so a partly filled block has to carry
  // over between calls.
  for (int i = 0; i < 1000; ++i)
    SHA256Update(&sha, reinterpret_cast<const uint8_t *>(thousand.data()), thousand.size());
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256Final(digest, &sha);
  EXPECT_EQ(Hex(digest, sizeof(digest)), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
