// The shell's own allocations live in the arena, so that the swap engine can
// write them out and give their memory back while a program runs. Only the
// tav program carries these operators: the tests and the tools keep the
// ordinary heap (and the sanitizers' checks of it).
//
// Blocks the arena cannot give (it is full, or the alignment asks for more
// than its 16 bytes) come from malloc; delete tells the two apart by address.
#include <cstdlib>
#include <new>

#include "platform/dos/arena.h"

namespace {

constexpr std::size_t ArenaAlignment = 16;

void* Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (void* p = dos::Arena::Instance().MemAlloc(size)) return p;
  return std::malloc(size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  auto a = static_cast<std::size_t>(align);
  if (a <= ArenaAlignment) return Allocate(size);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

void Release(void* p) noexcept {
  if (!p) return;
  dos::Arena& arena = dos::Arena::Instance();
  if (arena.Owns(p))
    arena.MemFree(p);
  else
    std::free(p);
}

void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  return OrThrow(AllocateAligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return OrThrow(AllocateAligned(size, a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
