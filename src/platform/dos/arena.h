// The arena behind the system's own allocations: one reserved address range,
// first-fit blocks, and a heap top (the end of the highest block in use) below
// which everything is the "used part". The swap engine writes the used part out,
// gives its pages back to the kernel while a child runs, and reads it back to
// the very same addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace dos {

class Arena {
 public:
  // Room for the text editor's largest file (16 MB) with its room to type.
  static constexpr std::size_t kDefaultCapacity = 64u << 20;
  static constexpr std::size_t kDefaultSafetyReserve = 4096;

  // The process-wide arena (created with the default capacity on first use,
  // or with $TAV_ARENA_KB kilobytes).
  static Arena& Instance();

  explicit Arena(std::size_t capacity = kDefaultCapacity);
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  bool Valid() const { return base_ != nullptr; }

  // Plain allocation: nullptr only when the arena is exhausted.
  void* MemAlloc(std::size_t size);
  // Reserve-protected allocation: nullptr when free memory would fall below the
  // safety reserve afterwards ("Insufficient memory" is the caller's message).
  void* MemAllocSafe(std::size_t size);
  void MemFree(void* p);
  // The size a block was allocated with (rounded up to the arena's granule).
  std::size_t BlockSize(const void* p) const;
  bool Owns(const void* p) const;

  std::size_t Capacity() const { return capacity_; }
  std::size_t SafetyReserve() const { return reserve_; }
  void SetSafetyReserve(std::size_t bytes) { reserve_ = bytes; }
  std::size_t MemAvail() const;  // free bytes in all
  std::size_t MaxAvail() const;  // largest single block that MemAlloc could give
  bool LowMemory() const { return MemAvail() < reserve_; }

  // The used part: [Base(), Base() + UsedSize()).
  uint8_t* Base() const { return base_; }
  std::size_t UsedSize() const { return top_; }

  // Gives the pages of the used part (and the free ones above it) back to the
  // kernel; their contents are gone until written back. Returns false when the kernel refused.
  bool ReleaseUsed();

 private:
  struct FreeBlock;
  uint8_t* base_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t top_ = 0;  // heap top, offset from base_
  std::size_t reserve_ = kDefaultSafetyReserve;
  std::size_t freeBelowTop_ = 0;   // bytes on the free list (all below top_)
  FreeBlock* freeList_ = nullptr;  // sorted by address
  void* AllocBlock(std::size_t size);
};

// std allocator over the process arena; throws std::bad_alloc when refused.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = Arena::Instance().MemAlloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { Arena::Instance().MemFree(p); }
  template <class U>
  bool operator==(const ArenaAllocator<U>&) const {
    return true;
  }
};

// The same, reserve-protected: a growth that would eat into the safety
// reserve throws std::bad_alloc (the caller's "Insufficient memory").
template <class T>
struct ReserveArenaAllocator {
  using value_type = T;
  ReserveArenaAllocator() = default;
  template <class U>
  ReserveArenaAllocator(const ReserveArenaAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = Arena::Instance().MemAllocSafe(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { Arena::Instance().MemFree(p); }
  template <class U>
  bool operator==(const ReserveArenaAllocator<U>&) const {
    return true;
  }
};

}  // namespace dos
