// The page buffers: a ring in least-recently-used order and a table of
// which page each holds. Pages are packed and unpacked as page.cpp tables
// them, at page x RowSize + KeyOffset of the index file.
#include "fileblock/pagestack.h"

#include <memory>
#include <vector>

#include "fileblock/fileblock.h"
#include "fileblock/status.h"

namespace fb {

namespace {

std::vector<std::unique_ptr<PageBuffer>> Buffers;
WriteHook Hook = nullptr;
PageBuffer* Lru = nullptr;  // least recently used; its predecessor is the most recent

std::uint64_t KeyOf(Fileblock fb, int k, std::int32_t page) {
  return (static_cast<std::uint64_t>(fb->Serial) << 40) ^ (static_cast<std::uint64_t>(k) << 32) ^
         static_cast<std::uint32_t>(page);
}

// Which buffer holds a page: one flat table probed in line, at least twice as
// many slots as buffers, so a lookup costs about one memory line where a
// node-based map costs two or three.
class PageTable {
 public:
  void Reset(std::size_t buffers) {
    std::size_t n = 16;
    while (n < buffers * 2) n *= 2;
    slots_.assign(n, Slot{});
    mask_ = n - 1;
  }
  PageBuffer* Find(std::uint64_t key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      if (!slots_[i].Buffer) return nullptr;
      if (slots_[i].Key == key) return slots_[i].Buffer;
    }
  }
  void Put(std::uint64_t key, PageBuffer* b) {
    std::size_t i = Home(key);
    while (slots_[i].Buffer && slots_[i].Key != key) i = (i + 1) & mask_;
    slots_[i] = {key, b};
  }
  void Erase(std::uint64_t key) {
    std::size_t i = Home(key);
    while (slots_[i].Buffer && slots_[i].Key != key) i = (i + 1) & mask_;
    if (!slots_[i].Buffer) return;
    // Later entries of the run move back into the hole when their home
    // allows it, so that no lookup stops short at an empty slot.
    for (std::size_t j = (i + 1) & mask_; slots_[j].Buffer; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].Key);
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
  }
  void Clear() { slots_.clear(); }

 private:
  struct Slot {
    std::uint64_t Key = 0;
    PageBuffer* Buffer = nullptr;
  };
  std::size_t Home(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> 32 & mask_; }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

PageTable Where;

void Touch(PageBuffer* b) {
  if (b == Lru->Prev) return;
  if (b == Lru) {
    Lru = Lru->Next;
    return;
  }
  b->Prev->Next = b->Next;
  b->Next->Prev = b->Prev;
  b->Next = Lru;
  b->Prev = Lru->Prev;
  Lru->Prev->Next = b;
  Lru->Prev = b;
}

void Detach(PageBuffer* b) {
  if (b->Owner) Where.Erase(KeyOf(b->Owner, b->IndexNo, b->PageNo));
  b->Owner = nullptr;
  b->Modified = false;
}

bool WriteBackPage(PageBuffer* b) {
  Fileblock fb = b->Owner;
  if (!BeforeCacheWrite(fb, true)) return false;
  unsigned char raw[PageSizeFor(MaxKeyLen)];
  const std::int32_t n = PackPage(b->Pg, fb->Areas[b->IndexNo].KeyLen, raw);
  b->Modified = false;
  if (!FileWrite(fb->IndexFile, SlotOffset(fb, b->IndexNo, b->PageNo), raw, n)) {
    b->Modified = true;
    return false;
  }
  return true;
}

// The least recently used buffer that no change holds, written back first.
PageBuffer* Victim() {
  PageBuffer* b = Lru;
  for (std::size_t i = 0; i < Buffers.size(); ++i, b = b->Next) {
    if (b->Pins) continue;
    if (b->Modified && !WriteBackPage(b)) return nullptr;
    Detach(b);
    return b;
  }
  FbFail(FbErrPagestackSmall);
  return nullptr;
}

void Attach(PageBuffer* b, Fileblock fb, int k, std::int32_t page) {
  b->Owner = fb;
  b->IndexNo = static_cast<std::uint8_t>(k);
  b->PageNo = page;
  b->Modified = false;
  Where.Put(KeyOf(fb, k, page), b);
  Touch(b);
}

void AddBuffers(int count) {
  for (int i = 0; i < count; ++i) {
    auto b = std::make_unique<PageBuffer>();
    if (Lru) {
      b->Next = Lru;
      b->Prev = Lru->Prev;
      Lru->Prev->Next = b.get();
      Lru->Prev = b.get();
    } else {
      Lru = b.get();
      b->Next = b->Prev = b.get();
    }
    Buffers.push_back(std::move(b));
  }
  Where.Reset(Buffers.size());
}

void FreeBuffers() {
  // Meant for after the last close; a page still modified is not lost.
  for (auto& b : Buffers)
    if (b->Owner && b->Modified) WriteBackPage(b.get());
  Buffers.clear();
  Where.Clear();
  Lru = nullptr;
}

}  // namespace

void SetWriteHook(WriteHook hook) { Hook = hook; }

bool BeforeCacheWrite(Fileblock fb, bool indexFile) { return !Hook || Hook(fb, indexFile); }

PageRef FetchPage(Fileblock fb, int k, std::int32_t page) {
  Area& a = fb->Areas[k];
  if (page < 1 || page > a.Allocated) {
    FbFail(FbErrIndexCorrupt);
    return {};
  }
  if (Buffers.empty()) {
    FbFail(FbErrPagestackSmall);
    return {};
  }
  if (PageBuffer* cached = Where.Find(KeyOf(fb, k, page))) {
    Touch(cached);
    return PageRef(cached);
  }
  PageBuffer* b = Victim();
  if (!b) return {};
  unsigned char raw[PageSizeFor(MaxKeyLen)];
  if (!FileRead(fb->IndexFile, SlotOffset(fb, k, page), raw, PageSizeFor(a.KeyLen))) return {};
  if (!UnpackPage(raw, a.KeyLen, a.Allocated, b->Pg, true)) {
    FbFail(FbErrIndexCorrupt);
    return {};
  }
  Attach(b, fb, k, page);
  return PageRef(b);
}

PageBuffer* TakeBuffer() { return Victim(); }

PageRef PlaceNewPage(PageBuffer* b, Fileblock fb, int k, std::int32_t page) {
  b->Pg.Count = 0;
  b->Pg.Child0 = 0;
  Attach(b, fb, k, page);
  return PageRef(b);
}

void DropPage(PageRef& ref) {
  PageBuffer* b = ref.Get();
  ref.Reset();
  Detach(b);
  // Free buffers are reused first: every owned buffer moves to the recent end.
  PageBuffer* p = Lru;
  std::vector<PageBuffer*> owned;
  for (std::size_t i = 0; i < Buffers.size(); ++i, p = p->Next)
    if (p->Owner) owned.push_back(p);
  for (PageBuffer* o : owned) Touch(o);
}

bool WriteBackPages(Fileblock fb) {
  bool ok = true;
  for (auto& b : Buffers)
    if (b->Owner == fb && b->Modified && !WriteBackPage(b.get())) ok = false;
  return ok;
}

bool ReleasePages(Fileblock fb, bool write) {
  bool ok = write ? WriteBackPages(fb) : true;
  for (auto& b : Buffers)
    if (b->Owner == fb) Detach(b.get());
  return ok;
}

}  // namespace fb

int PagestackInit(int Buffers) {
  FbResetStatus();
  PagestackRelease();
  if (Buffers < fb::MaxHeight) {
    FbFail(FbErrPagestackSmall);
    return 0;
  }
  fb::AddBuffers(Buffers);
  return Buffers;
}

std::int32_t PagestackMinMemory() { return 19648; }

void PagestackRelease() { fb::FreeBuffers(); }
