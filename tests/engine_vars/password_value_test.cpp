// The engine setup variable as the password checks read it, and the
// encoded copy of a typed password.
#include <cstring>

#include "engine/core/cached_values.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/password_value.h"
#include "engine/forms/password_encoding.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

using PasswordValueTest = VarsTest;

TEST_F(PasswordValueTest, EngineSetupVariableComesFromTheCacheOnlyAtItsFullSize) {
  std::vector<UINT8> stored(kEngineSetupVariableSize);
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<UINT8>(i + 1);
  Store(setup_index::kEngineSetup, stored);
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);

  std::vector<UINT8> edited(kEngineSetupVariableSize, 0xAB);
  ASSERT_EQ(ReadWriteCachedValue(true, gVariableCache, setup_index::kEngineSetup, 0, edited.size(), edited.data()),
            EFI_SUCCESS);
  UINT64 size = 0;
  PoolPtr<UINT8> value(ReadEngineSetupVariable(&size));
  ASSERT_TRUE(value);
  EXPECT_EQ(std::vector<UINT8>(value.get(), value.get() + size), edited);

  // A cached value of another size is not trusted: storage answers.
  VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kEngineSetup);
  ASSERT_NE(entry, nullptr);
  entry->Size = 60;
  value.reset(ReadEngineSetupVariable(&size));
  ASSERT_TRUE(value);
  EXPECT_EQ(std::vector<UINT8>(value.get(), value.get() + size), stored);
}

TEST_F(PasswordValueTest, TypedPasswordIsCopiedToTheStoredSizeAndEncoded) {
  CHAR16 empty[8] = {};
  EXPECT_EQ(CopyAndEncodePassword(empty, sizeof(empty)), empty) << "an empty password is handed back, not copied";

  CHAR16 typed[8] = {u'S', u'e', u'c', u'r', u'e', u't'};
  PoolPtr<CHAR16> encoded(CopyAndEncodePassword(typed, sizeof(typed)));
  ASSERT_TRUE(encoded);
  ASSERT_NE(encoded.get(), typed);
  EXPECT_EQ(std::u16string(typed), u"Secret") << "the typed text stays as it was";
  // The hook's default encoding over the same zero-padded buffer.
  CHAR16 expected[8] = {u'S', u'e', u'c', u'r', u'e', u't'};
  EncodePassword(expected, sizeof(expected));
  EXPECT_EQ(std::memcmp(encoded.get(), expected, sizeof(expected)), 0);
  EXPECT_NE(std::memcmp(encoded.get(), typed, sizeof(typed)), 0);
}

}  // namespace
