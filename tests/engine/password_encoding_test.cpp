// The stored form of a password: stable, blind to letter case, as long as
// the field, never read as empty, and not the typed text in disguise.
#include "engine/forms/password_encoding.h"

#include <array>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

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
