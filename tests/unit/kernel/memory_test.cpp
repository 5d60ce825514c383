/*
 * Checks memory handles: locking, resizing, discarding, forced failures and lifetime. Tests on the
 * Memory fixture run once per Family, in a TestContext of their own, and call the functions
 * through m. They pass GMEM_ flags to both families and take just the discardable and bad-handle
 * values from Family. A separate test covers what is particular to the Global functions.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <ostream>
#include <set>

#include "kernel/memory.h"
#include "test_support.h"

using w16test::TestContext;

namespace {

// The Global and Local families through one face, so each behaviour is
// tested on both.
struct Family {
  const char* name;
  WORD (*alloc)(UINT flags, DWORD size);
  WORD (*realloc)(WORD h, DWORD size, UINT flags);
  // Returns 0 on success and the handle itself on failure, the reverse of alloc and realloc, where
  // 0 means failure.
  WORD (*free)(WORD h);
  void* (*lock)(WORD h);
  BOOL (*unlock)(WORD h);
  DWORD (*size)(WORD h);
  UINT (*flags)(WORD h);
  // Accepts an address anywhere inside a block, not just its start.
  WORD (*handleOf)(const void* p);
  UINT discardable;  // the flag's value in this family
  UINT invalid;      // flags of a bad handle
};

const Family kGlobalFamily{
    "Global",
    [](UINT f, DWORD n) { return GlobalAlloc(f, n); },
    [](WORD h, DWORD n, UINT f) { return GlobalReAlloc(h, n, f); },
    [](WORD h) { return GlobalFree(h); },
    [](WORD h) { return GlobalLock(h); },
    [](WORD h) { return GlobalUnlock(h); },
    [](WORD h) { return GlobalSize(h); },
    [](WORD h) { return GlobalFlags(h); },
    [](const void* p) { return GlobalPtrHandle(p); },
    GMEM_DISCARDABLE,
    GMEM_INVALID_HANDLE,
};

// The casts convert between Family's DWORD sizes and those of the Local functions.
const Family kLocalFamily{
    "Local",
    [](UINT f, DWORD n) { return LocalAlloc(f, UINT(n)); },
    [](WORD h, DWORD n, UINT f) { return LocalReAlloc(h, UINT(n), f); },
    [](WORD h) { return LocalFree(h); },
    [](WORD h) { return LocalLock(h); },
    [](WORD h) { return LocalUnlock(h); },
    [](WORD h) { return DWORD(LocalSize(h)); },
    [](WORD h) { return LocalFlags(h); },
    [](const void* p) { return LocalHandle(p); },
    LMEM_DISCARDABLE,
    LMEM_INVALID_HANDLE,
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class Memory : public ::testing::TestWithParam<Family> {
 protected:
  TestContext ctx_;
  const Family& m = GetParam();
};

bool AllBytes(const void* p, size_t n, unsigned char v) {
  auto b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != v) return false;
  return true;
}

TEST_P(Memory, MoveableBlockCountsLocks) {
  WORD h = m.alloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_NE(h, 0);
  EXPECT_EQ(m.size(h), 100u);
  EXPECT_EQ(m.flags(h), 0u);
  auto p = static_cast<char*>(m.lock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(p, 100, 0));
  // A second lock returns the same address and only raises the count.
  EXPECT_EQ(m.lock(h), p);
  EXPECT_EQ(m.flags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(m.handleOf(p), h);
  EXPECT_EQ(m.handleOf(p + 99), h);
  // One past the last byte no longer belongs to the block.
  EXPECT_EQ(m.handleOf(p + 100), 0);
  // The result tells whether the block is still locked, not whether the call worked.
  EXPECT_TRUE(m.unlock(h));   // still locked once
  EXPECT_FALSE(m.unlock(h));  // now unlocked
  EXPECT_FALSE(m.unlock(h));  // nothing left to unlock
  EXPECT_EQ(m.flags(h), 0u);
  EXPECT_EQ(m.free(h), 0);
  // The handle is dead now.
  EXPECT_EQ(m.lock(h), nullptr);
  EXPECT_EQ(m.free(h), h);
  EXPECT_EQ(m.flags(h), m.invalid);
}

TEST_P(Memory, FixedBlockStaysInPlaceWithoutLockCount) {
  WORD h = m.alloc(GMEM_FIXED, 40);
  ASSERT_NE(h, 0);
  void* p = m.lock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m.lock(h), p);
  // Two locks leave no count on a fixed block, so unlock has nothing to lower and returns FALSE.
  EXPECT_EQ(m.flags(h), 0u);
  EXPECT_FALSE(m.unlock(h));
  // A fixed block of nothing cannot exist.
  EXPECT_EQ(m.alloc(GMEM_FIXED, 0), 0);
  EXPECT_EQ(m.free(h), 0);
}

TEST_P(Memory, BadHandlesFailWithoutHarm) {
  WORD live = m.alloc(GMEM_MOVEABLE, 8);
  // The only live block is live, so the handle next to it is as bad as 0 or 0xFFFF.
  for (WORD h : {WORD(0), WORD(live + 1), WORD(0xFFFF)}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(m.free(h), h);
    EXPECT_EQ(m.lock(h), nullptr);
    EXPECT_FALSE(m.unlock(h));
    EXPECT_EQ(m.size(h), 0u);
    EXPECT_EQ(m.flags(h), m.invalid);
    EXPECT_EQ(m.realloc(h, 16, GMEM_MOVEABLE), 0);
  }
  int local = 0;
  EXPECT_EQ(m.handleOf(&local), 0);
  EXPECT_EQ(m.size(live), 8u);
}

TEST_P(Memory, ReAllocKeepsContentAndZeroesGrowth) {
  WORD h = m.alloc(GMEM_MOVEABLE, 10);
  auto p = static_cast<char*>(m.lock(h));
  std::memcpy(p, "0123456789", 10);
  m.unlock(h);
  // Shrink, then grow again in place: the old bytes must not come back.
  ASSERT_EQ(m.realloc(h, 4, GMEM_ZEROINIT), h);
  EXPECT_EQ(m.size(h), 4u);
  ASSERT_EQ(m.realloc(h, 8, GMEM_ZEROINIT), h);
  p = static_cast<char*>(m.lock(h));
  EXPECT_EQ(std::string(p, 4), "0123");
  // Bytes 4 to 7 held "4567" before the block shrank to 4, so growing to 8 has to clear them.
  EXPECT_TRUE(AllBytes(p + 4, 4, 0));
  m.unlock(h);
  // A large growth moves the unlocked block.
  ASSERT_EQ(m.realloc(h, 5000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  p = static_cast<char*>(m.lock(h));
  EXPECT_EQ(std::string(p, 4), "0123");
  EXPECT_TRUE(AllBytes(p + 4, 4996, 0));
  EXPECT_EQ(m.handleOf(p + 4999), h);
  EXPECT_EQ(m.size(h), 5000u);
  m.free(h);
}

TEST_P(Memory, LockedOrFixedBlockMovesOnlyWhenAllowed) {
  for (UINT kind : {UINT(GMEM_FIXED), UINT(GMEM_MOVEABLE)}) {
    SCOPED_TRACE(kind);
    WORD h = m.alloc(kind, 16);
    // This lock is what pins the moveable block; the fixed one is pinned already.
    auto p = static_cast<char*>(m.lock(h));
    std::memcpy(p, "keep", 5);
    // Growing past the block's room would move it under the caller's pointer.
    EXPECT_EQ(m.realloc(h, 4000, 0), 0);
    EXPECT_EQ(m.size(h), 16u);
    EXPECT_STREQ(p, "keep");
    // Growing within its room keeps it where it is.
    EXPECT_EQ(m.realloc(h, 20, 0), h);
    EXPECT_EQ(m.lock(h), p);
    // The address check above locked the block again. Dropping that lock leaves the first one, so
    // the next reallocation still meets a locked block.
    if (kind == GMEM_MOVEABLE) m.unlock(h);
    // GMEM_MOVEABLE allows the move.
    ASSERT_EQ(m.realloc(h, 4000, GMEM_MOVEABLE), h);
    EXPECT_STREQ(static_cast<char*>(m.lock(h)), "keep");
    m.free(h);
  }
}

TEST_P(Memory, DiscardAndRevive) {
  WORD h = m.alloc(GMEM_MOVEABLE | m.discardable, 32);
  EXPECT_EQ(m.flags(h), m.discardable);
  // A locked block is not discarded.
  m.lock(h);
  // Reallocating to size 0 with GMEM_MOVEABLE is the request to discard. It returns 0 when refused
  // and the handle when done.
  EXPECT_EQ(m.realloc(h, 0, GMEM_MOVEABLE), 0);
  m.unlock(h);
  ASSERT_EQ(m.realloc(h, 0, GMEM_MOVEABLE), h);
  EXPECT_EQ(m.flags(h), m.discardable | GMEM_DISCARDED);
  EXPECT_EQ(m.lock(h), nullptr);
  EXPECT_EQ(m.size(h), 0u);
  ASSERT_EQ(m.realloc(h, 12, GMEM_MOVEABLE), h);
  EXPECT_EQ(m.flags(h), m.discardable);
  auto p = static_cast<char*>(m.lock(h));
  ASSERT_NE(p, nullptr);
  // Discarding lost the old bytes, and the new ones are zero even though GMEM_ZEROINIT was not
  // passed.
  EXPECT_TRUE(AllBytes(p, 12, 0));
  m.unlock(h);
  // GMEM_MODIFY changes the flag alone.
  EXPECT_EQ(m.realloc(h, 0, GMEM_MODIFY), h);
  EXPECT_EQ(m.flags(h), 0u);
  // With GMEM_MODIFY the size argument is ignored, so 0 does not discard the block here.
  EXPECT_EQ(m.size(h), 12u);
  // A moveable block of size 0 starts discarded.
  WORD empty = m.alloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(m.flags(empty) & GMEM_DISCARDED, UINT(GMEM_DISCARDED));
  m.free(h);
  m.free(empty);
}

TEST_P(Memory, FailSwitchCountsAllocationsAndReallocations) {
  WORD h = m.alloc(GMEM_MOVEABLE, 16);
  // The three failures go to the allocation, the growth to 8000 and the fixed allocation of 1
  // byte. If the flag change between them used one up, that fixed allocation would succeed.
  w16::FailNextAllocations(3);
  EXPECT_EQ(m.alloc(GMEM_MOVEABLE, 16), 0);
  EXPECT_EQ(m.realloc(h, 8000, GMEM_MOVEABLE), 0);
  EXPECT_EQ(m.size(h), 16u);  // the failed reallocation left it alone
  // Changing flags allocates nothing and passes.
  EXPECT_EQ(m.realloc(h, 0, GMEM_MODIFY | m.discardable), h);
  EXPECT_EQ(m.alloc(GMEM_FIXED, 1), 0);
  WORD ok = m.alloc(GMEM_FIXED, 1);
  EXPECT_NE(ok, 0);
  m.free(ok);
  m.free(h);
}

TEST_P(Memory, HandlesAreDistinctAndBelongToTheirContext) {
  std::set<WORD> seen;
  for (int i = 0; i < 2000; ++i) {
    // Nothing is freed during the loop, so a handle that appears twice would stand for two live
    // blocks.
    WORD h = m.alloc(i % 2 ? GMEM_FIXED : GMEM_MOVEABLE, 4);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(seen.insert(h).second);
  }
  WORD first = *seen.begin();
  {
    // While the second context is current, the first one's handles are unknown. When it ends, the
    // block must still be there and lockable.
    TestContext other;
    EXPECT_EQ(m.lock(first), nullptr);
    EXPECT_EQ(m.free(first), first);
  }
  EXPECT_NE(m.lock(first), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Families, Memory, ::testing::Values(kGlobalFamily, kLocalFamily),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalMemory, ShareFlagAndSizeLimit) {
  TestContext ctx;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
  EXPECT_EQ(GlobalFlags(h), UINT(GMEM_DDESHARE));
  // 0x01000000 is 16 MiB, a size refused both for a new block and for growing an old one.
  EXPECT_EQ(GlobalAlloc(GHND, 0x01000000), 0);
  EXPECT_EQ(GlobalReAlloc(h, 0x01000000, GMEM_MOVEABLE), 0);
  // GlobalHandle returns a double word with the handle in its high half.
  EXPECT_EQ(HIWORD(GlobalHandle(GlobalLock(h))), h);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);
}

}  // namespace
