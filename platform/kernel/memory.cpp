// Global and local memory handles. Each family keeps its blocks in a table
// keyed by 16-bit handle; both tables belong to the current context and
// free everything with it.
#include "memory.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/context.h"

namespace {

struct Block {
  std::unique_ptr<unsigned char[]> data;
  size_t size = 0;      // the size last asked for
  size_t capacity = 0;  // what data holds
  bool moveable = false;
  bool discardable = false;
  bool share = false;
  bool discarded = false;
  unsigned locks = 0;  // moveable blocks only; saturates at 255
  bool live = false;   // the handle is allocated
};

// The numbers that tell the two families apart.
struct Family {
  size_t maxSize;
  UINT discardableFlag;  // as passed to Alloc and shown by Flags
  UINT invalidFlags;     // Flags of a bad handle
  bool hasShare;
};

constexpr Family kGlobal{0x00FF0000, GMEM_DISCARDABLE, GMEM_INVALID_HANDLE, true};
constexpr Family kLocal{0xFFFF, LMEM_DISCARDABLE, LMEM_INVALID_HANDLE, false};

// Blocks grow in place up to a multiple of this, as Windows' own heaps
// hand out memory in small units.
constexpr size_t kGranule = 32;

class Heap {
 public:
  explicit Heap(const Family& family) : family_(family) {}

  WORD Alloc(UINT flags, size_t size, bool fail);
  WORD ReAlloc(WORD h, size_t size, UINT flags, bool fail);
  WORD Free(WORD h) {
    Block* b = Find(h);
    if (!b) return h;
    Forget(*b);
    *b = Block{};
    return 0;
  }
  void* Lock(WORD h) {
    Block* b = Find(h);
    if (!b || b->discarded) return nullptr;
    if (b->moveable && b->locks < 0xFF) ++b->locks;
    return b->data.get();
  }
  BOOL Unlock(WORD h) {
    Block* b = Find(h);
    if (!b || !b->moveable || b->locks == 0) return FALSE;
    // A count that reached its ceiling no longer tells how many locks are
    // out, so it stays there.
    if (b->locks < 0xFF) --b->locks;
    return b->locks > 0;
  }
  size_t Size(WORD h) {
    Block* b = Find(h);
    return b && !b->discarded ? b->size : 0;
  }
  UINT Flags(WORD h) {
    Block* b = Find(h);
    if (!b) return family_.invalidFlags;
    UINT f = UINT(b->locks);
    if (b->discardable) f |= family_.discardableFlag;
    if (b->discarded) f |= GMEM_DISCARDED;
    if (b->share && family_.hasShare) f |= GMEM_SHARE;
    return f;
  }
  WORD HandleOf(const void* p) const {
    auto addr = reinterpret_cast<uintptr_t>(p);
    auto it = byAddress_.upper_bound(addr);
    if (it == byAddress_.begin()) return 0;
    --it;
    const Block* b = it->second < blocks_.size() && blocks_[it->second].live ? &blocks_[it->second] : nullptr;
    if (!b || addr >= it->first + b->size) return 0;
    return it->second;
  }

 private:
  Block* Find(WORD h) { return h < blocks_.size() && blocks_[h].live ? &blocks_[h] : nullptr; }
  // Gives a block fresh zeroed memory of at least `size` bytes, keeping
  // the old content up to the old size.
  void Place(Block& b, WORD h, size_t size) {
    size_t cap = (size + kGranule - 1) / kGranule * kGranule;
    std::unique_ptr<unsigned char[]> data(new unsigned char[cap]());
    if (b.data && !b.discarded) std::memcpy(data.get(), b.data.get(), b.size < size ? b.size : size);
    Forget(b);
    b.data = std::move(data);
    b.capacity = cap;
    b.size = size;
    b.discarded = false;
    byAddress_[reinterpret_cast<uintptr_t>(b.data.get())] = h;
  }
  void Forget(Block& b) {
    if (b.data) byAddress_.erase(reinterpret_cast<uintptr_t>(b.data.get()));
    b.data.reset();
    b.capacity = 0;
  }
  WORD NewHandle() {
    // Round robin over 1..0xFFFF, so that a freed handle is not handed out
    // again at once and stale handles are found out.
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
      next_ = WORD(next_ == 0xFFFF ? 1 : next_ + 1);
      if (next_ >= blocks_.size() || !blocks_[next_].live) return next_;
    }
    return 0;
  }

  const Family& family_;
  // By handle (slot 0 stays empty): a handle is found at once, as every
  // lock and unlock of a block looks it up, and blocks handed out one
  // after another lie side by side.
  std::vector<Block> blocks_;
  std::map<uintptr_t, WORD> byAddress_;  // block start -> handle
  WORD next_ = 0;
};

WORD Heap::Alloc(UINT flags, size_t size, bool fail) {
  bool moveable = (flags & GMEM_MOVEABLE) != 0;
  if (fail || size > family_.maxSize || (size == 0 && !moveable)) return 0;
  WORD h = NewHandle();
  if (!h) return 0;
  if (h >= blocks_.size())
    blocks_.resize(std::min<size_t>(0x10000, std::max<size_t>((size_t)h + 1, blocks_.size() * 2)));
  Block& b = blocks_[h];
  b = Block{};
  b.live = true;
  b.moveable = moveable;
  b.discardable = moveable && (flags & family_.discardableFlag) != 0;
  b.share = (flags & GMEM_SHARE) != 0;
  // A moveable block of size 0 starts out discarded, to be given memory by
  // a later ReAlloc.
  if (size == 0)
    b.discarded = true;
  else
    Place(b, h, size);
  return h;
}

WORD Heap::ReAlloc(WORD h, size_t size, UINT flags, bool fail) {
  Block* b = Find(h);
  if (!b) return 0;
  if (flags & GMEM_MODIFY) {
    if (flags & GMEM_MOVEABLE) b->moveable = true;
    if (b->moveable) b->discardable = (flags & family_.discardableFlag) != 0;
    return h;
  }
  if (size == 0) {
    // Discards the block; only an unlocked moveable block can go.
    if (!b->moveable || b->locks > 0) return 0;
    Forget(*b);
    b->size = 0;
    b->discarded = true;
    return h;
  }
  if (fail || size > family_.maxSize) return 0;
  if (b->discarded) {
    Place(*b, h, size);
    return h;
  }
  if (size <= b->capacity) {
    // In place: the bytes past the old size are zeroed, so shrinking and
    // growing again never brings old content back.
    if (size > b->size) std::memset(b->data.get() + b->size, 0, size - b->size);
    b->size = size;
    return h;
  }
  bool mayMove = (b->moveable && b->locks == 0) || (flags & GMEM_MOVEABLE);
  if (!mayMove) return 0;
  Place(*b, h, size);
  return h;
}

struct MemoryState {
  Heap global{kGlobal};
  Heap local{kLocal};
  int failNext = 0;

  // True when the switch says this allocation fails.
  bool ConsumeFailure() {
    if (failNext <= 0) return false;
    --failNext;
    return true;
  }
};

MemoryState& Memory() { return w16::State<MemoryState>(); }

}  // namespace

namespace w16 {
void FailNextAllocations(int n) { Memory().failNext = n > 0 ? n : 0; }
}  // namespace w16

HGLOBAL WINAPI GlobalAlloc(UINT fuAlloc, DWORD cbAlloc) {
  auto& m = Memory();
  return m.global.Alloc(fuAlloc, cbAlloc, m.ConsumeFailure());
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL h, DWORD cbNewSize, UINT fuAlloc) {
  auto& m = Memory();
  // Changing flags or discarding allocates nothing, so the switch is left alone.
  bool allocates = !(fuAlloc & GMEM_MODIFY) && cbNewSize != 0;
  return m.global.ReAlloc(h, cbNewSize, fuAlloc, allocates && m.ConsumeFailure());
}

HGLOBAL WINAPI GlobalFree(HGLOBAL h) { return Memory().global.Free(h); }
LPVOID WINAPI GlobalLock(HGLOBAL h) { return Memory().global.Lock(h); }
BOOL WINAPI GlobalUnlock(HGLOBAL h) { return Memory().global.Unlock(h); }
DWORD WINAPI GlobalSize(HGLOBAL h) { return DWORD(Memory().global.Size(h)); }
UINT WINAPI GlobalFlags(HGLOBAL h) { return Memory().global.Flags(h); }

DWORD WINAPI GlobalHandle(LPCVOID p) {
  WORD h = Memory().global.HandleOf(p);
  return DWORD(h) | (DWORD(h) << 16);
}

DWORD WINAPI GlobalCompact(DWORD) { return DWORD(kGlobal.maxSize); }

HLOCAL WINAPI LocalAlloc(UINT flags, UINT cb) {
  auto& m = Memory();
  return m.local.Alloc(flags, cb, m.ConsumeFailure());
}

HLOCAL WINAPI LocalReAlloc(HLOCAL h, UINT cb, UINT flags) {
  auto& m = Memory();
  bool allocates = !(flags & LMEM_MODIFY) && cb != 0;
  return m.local.ReAlloc(h, cb, flags, allocates && m.ConsumeFailure());
}

HLOCAL WINAPI LocalFree(HLOCAL h) { return Memory().local.Free(h); }
LPVOID WINAPI LocalLock(HLOCAL h) { return Memory().local.Lock(h); }
BOOL WINAPI LocalUnlock(HLOCAL h) { return Memory().local.Unlock(h); }
UINT WINAPI LocalSize(HLOCAL h) { return UINT(Memory().local.Size(h)); }
UINT WINAPI LocalFlags(HLOCAL h) { return Memory().local.Flags(h); }
HLOCAL WINAPI LocalHandle(LPCVOID p) { return Memory().local.HandleOf(p); }
UINT WINAPI LocalCompact(UINT) { return UINT(kLocal.maxSize); }
