// The stored form of a password: stable, blind to letter case, as long as
// the field, never read as empty, and not the typed text in disguise.
#include "engine/forms/password_encoding.h"

#include <array>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "resources/build_settings.h"

namespace {

constexpr size_t kField = 20;  // characters of a password field
using Field = std::array<CHAR16, kField>;

Field Typed(const char16_t *text) {
  Field field{};
  for (size_t i = 0; text[i] != 0 && i < kField; ++i) field[i] = text[i];
  return field;
}

Field Encoded(const char16_t *text, size_t bytes = sizeof(Field)) {
  Field field = Typed(text);
  EncodePassword(field.data(), bytes);
  return field;
}

TEST(EncodePassword, SameTextSameResultAndLetterCaseDoesNotMatter) {
  EXPECT_EQ(Encoded(u"Secret1"), Encoded(u"Secret1"));
  EXPECT_EQ(Encoded(u"secret1"), Encoded(u"SECRET1"));
  EXPECT_NE(Encoded(u"secret1"), Encoded(u"secret2"));
  EXPECT_NE(Encoded(u"ab"), Encoded(u"ba"));
}

// The stored form is fixed: passwords stored by an earlier build must still
// be accepted. Computed apart with Python's hashlib for the shipped salt:
// SHA-256 of salt and the upper-cased field, 10,000 times over salt and
// digest, then stretched as SHA-256 of digest and a little-endian block
// counter.
TEST(EncodePassword, ShippedSettingsGiveTheSaltedIteratedDigest) {
  constexpr UINT8 kShippedSalt[] = {0x4F, 0x55, 0x1A, 0x0D, 0x66, 0x29, 0xBB, 0x49, 0x4B, 0x1E, 0x42,
                                    0xFE, 0xDC, 0xAC, 0x11, 0x44, 0x77, 0x90, 0x59, 0x1F, 0x01, 0x5C,
                                    0x9B, 0x13, 0xA2, 0x89, 0x27, 0x9E, 0x1B, 0xFB, 0x89, 0x9C};
  if (build_settings::kPasswordSaltSize != sizeof(kShippedSalt) ||
      std::memcmp(build_settings::kPasswordSalt, kShippedSalt, sizeof(kShippedSalt)) != 0 ||
      build_settings::kPasswordDigestIterations != 10000)
    GTEST_SKIP() << "the board's own salt or iteration count is set";
  const Field expected = {0xF51A, 0x2EB5, 0xF116, 0x6CA0, 0x8F29, 0xAB0B, 0x1416, 0x2C25, 0x0FC7, 0x42FC,
                          0x9B1F, 0xA2C3, 0x0B1A, 0x1436, 0x8D73, 0x4149, 0x2782, 0x2BDF, 0x756C, 0xB1AA};
  EXPECT_EQ(Encoded(u"Secret1"), expected);
}

TEST(EncodePassword, KeepsTheSizeAndTheBytesBeyondIt) {
  Field field = Typed(u"abc");
  field[10] = 0x1234;
  EncodePassword(field.data(), 10 * sizeof(CHAR16));
  EXPECT_EQ(field[10], 0x1234);
  EXPECT_EQ(field[11], 0);
}

TEST(EncodePassword, FirstCharacterIsNeverZero) {
  // Many inputs, among them the empty field: none encodes to "no password".
  for (char16_t c = u'!'; c <= u'~'; ++c) {
    const char16_t text[] = {c, 0};
    EXPECT_NE(Encoded(text)[0], 0) << static_cast<int>(c);
  }
  EXPECT_NE(Encoded(u"")[0], 0);
}

TEST(EncodePassword, ResultIsNeitherTheTextNorAFixedMaskOverIt) {
  const Field a = Typed(u"A"), b = Typed(u"B");
  const Field encodedA = Encoded(u"A"), encodedB = Encoded(u"B");
  EXPECT_NE(encodedA, a);
  // A reversible XOR would differ from the text by the same mask for every
  // input of the same length.
  Field maskA{}, maskB{};
  for (size_t i = 0; i < kField; ++i) {
    maskA[i] = encodedA[i] ^ a[i];
    maskB[i] = encodedB[i] ^ b[i];
  }
  EXPECT_NE(maskA, maskB);
  // One changed character changes most of the field, not one position.
  size_t differing = 0;
  for (size_t i = 0; i < kField; ++i) differing += encodedA[i] != encodedB[i];
  EXPECT_GT(differing, kField / 2);
}

}  // namespace
