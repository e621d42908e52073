/*
 * Checks the memory that WorkArea hands out: one kind's area is reused and comes back zeroed, a
 * nested use gets separate memory, and sizes outside the kept area get a fresh block or nothing.
 * The inner scopes matter, because an area's work ends at its closing brace.
 */
#include "document/account_document.h"
#include "document/store/protected_format.h"
#include "document/work_area.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool AllZero(const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i])
            return false;
    }
    return true;
}

} // namespace

TEST(WorkAreaTest, AKeptAreaIsWipedWhenItsWorkEnds) {
    // The largest read: a whole protected document and the byte past its
    // end that tells the read it met the end.
    const size_t largest = ProtectedDocumentSize(kMaxRecords) + 1;
    // Outlives the first area so that its address can be compared with the second's; without that
    // match, zeros could simply come from other memory.
    unsigned char* kept;
    {
        WorkArea area(WorkAreaKind::ReadStaging, largest);
        ASSERT_TRUE(area);
        kept = area.Bytes();
        memset(kept, 0xA5, largest);
    }
    WorkArea again(WorkAreaKind::ReadStaging, largest);
    EXPECT_EQ(again.Bytes(), kept) << "the same area serves the next read";
    EXPECT_TRUE(AllZero(again.Bytes(), largest));
}

TEST(WorkAreaTest, ANestedUseGetsMemoryOfItsOwn) {
    WorkArea outer(WorkAreaKind::WriteImage, 4096);
    memset(outer.Bytes(), 0x11, 4096);
    {
        WorkArea inner(WorkAreaKind::WriteImage, 4096);
        ASSERT_TRUE(inner);
        EXPECT_NE(inner.Bytes(), outer.Bytes());
        EXPECT_TRUE(AllZero(inner.Bytes(), 4096));
        memset(inner.Bytes(), 0x22, 4096);
    }
    EXPECT_EQ(outer.Bytes()[0], 0x11);
    EXPECT_EQ(outer.Bytes()[4095], 0x11) << "the inner use left the outer alone";

    // The outer area is still in use here, so this compares two live areas.
    WorkArea otherKind(WorkAreaKind::WriteReadBack, 4096);
    EXPECT_NE(otherKind.Bytes(), outer.Bytes());
}

TEST(WorkAreaTest, SizesOutsideAKeptAreaGetAFreshBlockOrNothing) {
    EXPECT_FALSE(WorkArea(WorkAreaKind::ReadStaging, 0));
    // One byte more than the largest read in the first test.
    const size_t past = ProtectedDocumentSize(kMaxRecords) + 2;
    WorkArea large(WorkAreaKind::ReadStaging, past);
    ASSERT_TRUE(large);
    EXPECT_TRUE(AllZero(large.Bytes(), past));
}
