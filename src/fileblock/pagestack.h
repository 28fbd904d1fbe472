// The Pagestack: the index page buffers shared by all open Fileblocks, least
// recently used first. Pages are read from and written to the index file
// here; a change to a page is the journal's business (journal.h).
#pragma once
#include <cstdint>

#include "fileblock/descriptor.h"
#include "fileblock/page.h"

namespace fb {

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

// Keeps a buffer from being reused while a change holds it.
class PageRef {
 public:
  PageRef() = default;
  explicit PageRef(PageBuffer* b) : b_(b) {
    if (b_) ++b_->Pins;
  }
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
  PageRef(PageRef&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  PageRef& operator=(PageRef&& o) noexcept {
    if (this != &o) {
      Reset();
      b_ = o.b_;
      o.b_ = nullptr;
    }
    return *this;
  }
  ~PageRef() { Reset(); }
  void Reset() {
    if (b_) --b_->Pins;
    b_ = nullptr;
  }
  PageBuffer* operator->() const { return b_; }
  Page& Pg() const { return b_->Pg; }
  explicit operator bool() const { return b_ != nullptr; }
  PageBuffer* Get() const { return b_; }

 private:
  PageBuffer* b_ = nullptr;
};

// Called before the cache writes to a Fileblock's data or index file (a page
// written back, held records written out): the journal registers it, so that
// it is committed before any journalled byte lands. False stops the write.
using WriteHook = bool (*)(Fileblock fb, bool indexFile);
void SetWriteHook(WriteHook hook);
bool BeforeCacheWrite(Fileblock fb, bool indexFile);

PageRef FetchPage(Fileblock fb, int k, std::int32_t page);
// A buffer for a new page, taken before the page's slot is: the least
// recently used one, written back first. Null when none can be had.
PageBuffer* TakeBuffer();
// Puts the new, empty page into the buffer taken for it.
PageRef PlaceNewPage(PageBuffer* b, Fileblock fb, int k, std::int32_t page);
// Forgets a freed page; its buffer is the first to be reused.
void DropPage(PageRef& ref);
bool WriteBackPages(Fileblock fb);
// Writes back (when asked) and detaches every buffer of the Fileblock.
bool ReleasePages(Fileblock fb, bool write);

}  // namespace fb
