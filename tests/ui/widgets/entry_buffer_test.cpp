// The edit and mask buffers of an entry box stay bounded and terminated.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "platform/strings.h"
#include "tests/firmware/firmware_test.h"
#include "ui/widgets/entry_buffer.h"

namespace {

// Fills, shortens and replaces the content of an EntryBuffer and checks that text, mask and length
// stay in step. Allocate comes first in each test, as its capacity and mask flag decide what the
// later calls may do.
class EntryBufferTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = nullptr;  // the last test's machine is gone
    RecordImageServices(nullptr, ST());
  }
};

TEST_F(EntryBufferTest, TypingStopsAtTheCapacity) {
  EntryBuffer buffer;
  // The capacity counts characters without the terminator, so three fit and the fourth is refused
  // with the text unchanged.
  ASSERT_TRUE(buffer.Allocate(3, false));
  for (CHAR16 c : {u'1', u'2', u'3'}) EXPECT_TRUE(buffer.Append(c));
  EXPECT_TRUE(buffer.IsFull());
  EXPECT_FALSE(buffer.Append(u'4'));
  EXPECT_EQ(StrCmp(buffer.Text(), u"123"), 0);
  // Without masking the mask reads as an empty string.
  EXPECT_EQ(StrCmp(buffer.Masked(), u""), 0);
}

TEST_F(EntryBufferTest, BackspaceEndsBothBuffers) {
  EntryBuffer buffer;
  ASSERT_TRUE(buffer.Allocate(8, true));
  for (CHAR16 c : {u'p', u'a', u's', u's'}) buffer.Append(c);
  EXPECT_EQ(StrCmp(buffer.Masked(), u"****"), 0);
  EXPECT_TRUE(buffer.RemoveLast());
  EXPECT_TRUE(buffer.RemoveLast());
  // The deleted characters are gone from the text the owner reads.
  EXPECT_EQ(StrCmp(buffer.Text(), u"pa"), 0);
  EXPECT_EQ(StrCmp(buffer.Masked(), u"**"), 0);
  EXPECT_TRUE(buffer.RemoveLast());
  EXPECT_TRUE(buffer.RemoveLast());
  // All four characters are gone, so a fifth removal reports false and the length stays 0.
  EXPECT_FALSE(buffer.RemoveLast());
  EXPECT_EQ(buffer.Length(), 0);
}

TEST_F(EntryBufferTest, AssignCopiesAtMostTheCapacity) {
  EntryBuffer buffer;
  ASSERT_TRUE(buffer.Allocate(4, true));
  buffer.Assign(u"a much longer display text");
  EXPECT_EQ(buffer.Length(), 4);
  EXPECT_EQ(StrCmp(buffer.Text(), u"a mu"), 0);
  EXPECT_EQ(StrCmp(buffer.Masked(), u"****"), 0);
  // A shorter text must also shorten the mask, or two of the four old stars would remain.
  buffer.Assign(u"ok");
  EXPECT_EQ(StrCmp(buffer.Text(), u"ok"), 0);
  EXPECT_EQ(StrCmp(buffer.Masked(), u"**"), 0);
  // Null clears the buffer, as an empty text would.
  buffer.Assign(nullptr);
  EXPECT_EQ(buffer.Length(), 0);
  EXPECT_EQ(StrCmp(buffer.Text(), u""), 0);
}

TEST_F(EntryBufferTest, WithoutCapacityThereIsNoBuffer) {
  EntryBuffer buffer;
  EXPECT_FALSE(buffer.Allocate(0, false));
  EXPECT_FALSE(buffer.HasBuffer());
  // After a failed Allocate the calls still work: Append refuses, Assign stores nothing and Text()
  // reads as empty.
  EXPECT_FALSE(buffer.Append(u'1'));
  buffer.Assign(u"12");
  EXPECT_EQ(buffer.Length(), 0);
  EXPECT_EQ(StrCmp(buffer.Text(), u""), 0);
}

}  // namespace
