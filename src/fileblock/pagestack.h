// The Pagestack: the page buffers shared by all open Fileblocks, least
// recently used first, with the packed index page format.
//
// Index page on disk (at Page x RowSize + KeyOffset of the index file):
// | offset          | size           | meaning                                   |
// |-----------------|----------------|-------------------------------------------|
// | 0               | 2              | Count, entries 1..62                      |
// | 2               | 4              | Child0: page of the keys below entry 1    |
// | 6 + i*(KeyLen+9)| 4              | entry i+1: RecNo                          |
// | +4              | 4              | entry i+1: Child (keys up to the next one)|
// | +8              | 1 + KeyLen     | entry i+1: key, length byte and bytes     |
// Only 6 + Count x (KeyLen + 9) bytes are written; a freed page holds the
// next freed page in its first 4 bytes.
#pragma once
#include <cstdint>

#include "fileblock/fileblock.h"

struct PageEntry {
  std::int32_t RecNo = 0;
  std::int32_t Child = 0;
  std::uint8_t Len = 0;
  std::uint8_t Key[MaxKeyLen] = {};
};

// In memory entries are 1-based and one spare slot holds the entry being
// inserted into a full page.
struct Page {
  std::int16_t Count = 0;
  std::int32_t Child0 = 0;
  PageEntry Items[ItemsPerPage + 2];
  std::int32_t ChildAt(int i) const { return i == 0 ? Child0 : Items[i].Child; }
  void SetChild(int i, std::int32_t c) { (i == 0 ? Child0 : Items[i].Child) = c; }
};

// The ring links and owner come first: the cache lookup and the move to the
// recent end then touch the same memory line as the page's Count and Child0.
struct PageBuffer {
  PageBuffer* Prev = nullptr;
  PageBuffer* Next = nullptr;
  Fileblock Owner = nullptr;
  std::int32_t PageNo = 0;
  bool Modified = false;
  std::uint8_t IndexNo = 0;
  int Pins = 0;
  Page Pg;
};

// Packs a page into its disk layout; returns the byte count.
std::int32_t PackPage(const Page& pg, int keyLen, unsigned char* out);
// Unpacks and checks a page read from disk: count, key lengths, child links
// within 1..allocated, all or none of the children set. False: 10010.
bool UnpackPage(const unsigned char* in, int keyLen, std::int32_t allocated, Page& pg, bool requireCount);

// Keeps a buffer from being reused while a change holds it.
class PageRef {
 public:
  PageRef() = default;
  explicit PageRef(PageBuffer* b) : b_(b) { if (b_) ++b_->Pins; }
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
  PageRef(PageRef&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  PageRef& operator=(PageRef&& o) noexcept {
    if (this != &o) { Reset(); b_ = o.b_; o.b_ = nullptr; }
    return *this;
  }
  ~PageRef() { Reset(); }
  void Reset() { if (b_) --b_->Pins; b_ = nullptr; }
  PageBuffer* operator->() const { return b_; }
  Page& Pg() const { return b_->Pg; }
  explicit operator bool() const { return b_ != nullptr; }
  PageBuffer* Get() const { return b_; }

 private:
  PageBuffer* b_ = nullptr;
};

PageRef FetchPage(Fileblock fb, int k, std::int32_t page);
PageRef NewPage(Fileblock fb, int k);
bool FreePage(Fileblock fb, int k, PageRef& ref);
// Journals the page's before-image when needed, then marks it modified.
bool ModifyPage(PageBuffer* b);
bool WriteBackPage(PageBuffer* b);
bool WriteBackPages(Fileblock fb);
// Writes back (when asked) and detaches every buffer of the Fileblock.
bool ReleasePages(Fileblock fb, bool write);
std::int64_t PageOffset(Fileblock fb, int k, std::int32_t page);
int PagestackCount();
