#include "platform/dos/arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dos {

// Every block starts with a header; free blocks reuse their first bytes as a
// list node. Sizes are multiples of the granule and include the header.
namespace {
constexpr std::size_t kGranule = 16;
constexpr std::size_t kHeader = 16;
constexpr uint32_t kUsedMagic = 0x4B4C4255;  // "UBLK"

struct Header {
  std::size_t Size;
  uint32_t Magic;
  uint32_t Pad;
};
static_assert(sizeof(Header) == kHeader);

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }
}  // namespace

struct Arena::FreeBlock {
  std::size_t Size;
  FreeBlock* Next;
};

Arena& Arena::Instance() {
  // Built in static storage, never destroyed: the program's operator new may
  // stand on it (so it must not allocate itself), and containers with static
  // storage may free into it at exit.
  alignas(Arena) static unsigned char storage[sizeof(Arena)];
  static Arena* arena = new (storage) Arena([] {
    if (const char* kb = std::getenv("TAV_ARENA_KB"); kb && *kb) {
      unsigned long v = std::strtoul(kb, nullptr, 10);
      if (v >= 64) return static_cast<std::size_t>(v) * 1024;
    }
    return kDefaultCapacity;
  }());
  return *arena;
}

Arena::Arena(std::size_t capacity) {
  capacity_ = RoundUp(capacity, PageSize());
  // Address space only: pages are committed when first touched. A guard page
  // on either side keeps the kernel from merging the range with its
  // neighbours (so it stays one mapping of its own) and stops an overrun.
  std::size_t guard = PageSize();
  void* p = ::mmap(nullptr, capacity_ + 2 * guard, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    capacity_ = 0;
    return;
  }
  uint8_t* inside = static_cast<uint8_t*>(p) + guard;
  if (::mprotect(inside, capacity_, PROT_READ | PROT_WRITE) != 0) {
    ::munmap(p, capacity_ + 2 * guard);
    capacity_ = 0;
    return;
  }
  base_ = inside;
}

Arena::~Arena() {
  if (base_) ::munmap(base_ - PageSize(), capacity_ + 2 * PageSize());
}

std::size_t Arena::MemAvail() const { return capacity_ - top_ + freeBelowTop_; }

std::size_t Arena::MaxAvail() const {
  std::size_t best = capacity_ - top_;
  for (FreeBlock* f = freeList_; f; f = f->Next) best = std::max(best, f->Size);
  return best > kHeader ? best - kHeader : 0;
}

void* Arena::AllocBlock(std::size_t size) {
  if (!base_ || size > capacity_) return nullptr;
  std::size_t need = RoundUp(size + kHeader, kGranule);
  FreeBlock** link = &freeList_;
  for (FreeBlock* f = freeList_; f; link = &f->Next, f = f->Next) {
    if (f->Size < need) continue;
    uint8_t* at = reinterpret_cast<uint8_t*>(f);
    if (f->Size - need >= kHeader + kGranule) {  // split, the rest stays free
      auto* rest = reinterpret_cast<FreeBlock*>(at + need);
      rest->Size = f->Size - need;
      rest->Next = f->Next;
      *link = rest;
    } else {
      need = f->Size;
      *link = f->Next;
    }
    freeBelowTop_ -= need;
    auto* h = reinterpret_cast<Header*>(at);
    h->Size = need;
    h->Magic = kUsedMagic;
    return at + kHeader;
  }
  if (capacity_ - top_ < need) return nullptr;
  auto* h = reinterpret_cast<Header*>(base_ + top_);
  h->Size = need;
  h->Magic = kUsedMagic;
  top_ += need;
  return reinterpret_cast<uint8_t*>(h) + kHeader;
}

void* Arena::MemAlloc(std::size_t size) { return AllocBlock(size); }

void* Arena::MemAllocSafe(std::size_t size) {
  std::size_t need = RoundUp(size + kHeader, kGranule);
  if (size > capacity_ || MemAvail() < need || MemAvail() - need < reserve_) return nullptr;
  return AllocBlock(size);
}

bool Arena::Owns(const void* p) const {
  auto* b = static_cast<const uint8_t*>(p);
  return base_ && b >= base_ + kHeader && b < base_ + top_;
}

std::size_t Arena::BlockSize(const void* p) const {
  if (!Owns(p)) return 0;
  return reinterpret_cast<const Header*>(static_cast<const uint8_t*>(p) - kHeader)->Size - kHeader;
}

void Arena::MemFree(void* p) {
  if (!p || !Owns(p)) return;
  uint8_t* at = static_cast<uint8_t*>(p) - kHeader;
  auto* h = reinterpret_cast<Header*>(at);
  if (h->Magic != kUsedMagic) return;  // not a live block: ignore rather than corrupt the lists
  std::size_t size = h->Size;
  h->Magic = 0;
  // Insert by address and merge with the neighbours.
  FreeBlock* prev = nullptr;
  FreeBlock* next = freeList_;
  while (next && reinterpret_cast<uint8_t*>(next) < at) {
    prev = next;
    next = next->Next;
  }
  auto* blk = reinterpret_cast<FreeBlock*>(at);
  blk->Size = size;
  blk->Next = next;
  if (prev)
    prev->Next = blk;
  else
    freeList_ = blk;
  freeBelowTop_ += size;
  if (next && at + blk->Size == reinterpret_cast<uint8_t*>(next)) {
    blk->Size += next->Size;
    blk->Next = next->Next;
  }
  if (prev && reinterpret_cast<uint8_t*>(prev) + prev->Size == at) {
    prev->Size += blk->Size;
    prev->Next = blk->Next;
    blk = prev;
  }
  // A free block that ends at the heap top lowers the top: the used part shrinks.
  if (reinterpret_cast<uint8_t*>(blk) + blk->Size == base_ + top_) {
    FreeBlock** link = &freeList_;
    while (*link != blk) link = &(*link)->Next;
    *link = nullptr;  // blk is the last block by address
    top_ -= blk->Size;
    freeBelowTop_ -= blk->Size;
  }
}

bool Arena::ReleaseUsed() {
  if (!base_ || top_ == 0) return true;
  // The whole range: pages above the top that held blocks freed since are
  // still resident, and their contents matter to nobody.
  return ::madvise(base_, capacity_, MADV_DONTNEED) == 0;
}

}  // namespace dos
