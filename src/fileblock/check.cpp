// The checker walks the headers, the freed chains and every tree through
// the cache and the files; the dump lists them.
#include "fileblock/check.h"

#include <cstring>

#include "fileblock/appends.h"
#include "fileblock/descriptor.h"
#include "fileblock/pagestack.h"
#include "platform/base/littleendian.h"

using namespace fb;

namespace {

// Prefix of the messages about one page: Where(2, 7) gives "index 2 page 7: ".
std::string Where(int k, std::int32_t page) {
  return "index " + std::to_string(k) + " page " + std::to_string(page) + ": ";
}

// Walks a freed chain; marks its slots in used (true = accounted for).
void CheckChain(Fileblock fb, int area, std::vector<bool>& used, std::vector<std::string>& out) {
  // Slots already true in used count as taken: for an index the caller passes the pages its tree
  // reached, so a page both in the tree and on the chain is reported. used must hold Allocated + 1
  // entries, because slot numbers start at 1.
  const Area& a = fb->Areas[area];
  const std::string name = area == 0 ? std::string("data file") : "index " + std::to_string(area);
  const File& f = area == 0 ? fb->DataFile : fb->IndexFile;
  std::int32_t slot = a.FreeHead;
  std::int32_t n = 0;
  while (slot != -1) {
    // Tested before used is indexed, since the number may come straight from a damaged link.
    if (slot < 1 || slot > a.Allocated) {
      out.push_back(name + ": freed chain leaves the allocated range at " + std::to_string(slot));
      return;
    }
    if (used[slot]) {
      out.push_back(name + ": slot " + std::to_string(slot) +
                    " on the freed chain is in use or chained twice");
      return;
    }
    used[slot] = true;
    // With a FreeCount of 3, a fourth slot ends the walk here.
    if (++n > a.FreeCount) {
      out.push_back(name + ": freed chain longer than FreeCount " + std::to_string(a.FreeCount));
      return;
    }
    unsigned char link[4];
    FbResetStatus();
    if (!FileRead(f, SlotOffset(fb, area, slot), link, 4)) {
      out.push_back(name + ": freed slot " + std::to_string(slot) + ": " +
                    FbErrorText(FbErrorCode));
      return;
    }
    // The first four bytes of a freed slot hold the number of the next one; -1 ends the chain.
    slot = base::GetLongInt(link);
  }
  // Reached only when the chain ended in -1, for instance after 2 slots against a FreeCount of 3.
  if (n != a.FreeCount)
    out.push_back(name + ": freed chain holds " + std::to_string(n) + " slots, FreeCount says " +
                  std::to_string(a.FreeCount));
}

// In-order walk of one index's tree. Prev, Entries and LeafDepth carry over from page to page, so
// each tree needs a fresh object. Seen ends up holding the pages reached, which FbCheck then sets
// against the freed chain.
struct TreeWalk {
  Fileblock Fb;
  int K;
  std::vector<bool> Seen;
  const std::vector<bool>* FreeRecords;
  std::vector<std::string>* Out;
  std::int64_t Entries = 0;
  int LeafDepth = -1;
  bool HavePrev = false;
  PageEntry Prev;

  // Bytes decide first, then length, so "AB" comes before "ABC". Equal keys are ordered by record
  // number only where duplicates are allowed; elsewhere neither is less, and Visit reports the
  // second as out of order.
  bool Less(const PageEntry& a, const PageEntry& b) const {
    const int n = std::min(a.Len, b.Len);
    if (int c = std::memcmp(a.Key, b.Key, n); c != 0) return c < 0;
    if (a.Len != b.Len) return a.Len < b.Len;
    return Fb->Areas[K].AllowDups && a.RecNo < b.RecNo;
  }

  void Visit(const PageEntry& e, std::int32_t page) {
    if (HavePrev && !Less(Prev, e))
      Out->push_back(Where(K, page) + "key " +
                     FbEscapeKey({reinterpret_cast<const char*>(e.Key), e.Len}) + " out of order");
    Prev = e;
    HavePrev = true;
    ++Entries;
    const std::int32_t allocated = Fb->Areas[0].Allocated;
    // The range tests come first so that FreeRecords is indexed only within its Allocated + 1
    // entries.
    if (e.RecNo < 1 || e.RecNo > allocated || (*FreeRecords)[e.RecNo])
      Out->push_back(Where(K, page) + "entry names record " + std::to_string(e.RecNo) +
                     ", which is not in use");
  }

  // Takes Child0, then each entry followed by its own Child, which brings the keys of a sound tree
  // to Visit in ascending order. A page that fails a test before it is read ends its branch only,
  // but what lies below goes uncounted, so one bad link can also cause EntryCount and "neither in
  // the tree" messages.
  void Walk(std::int32_t page, int depth, bool root) {
    if (page < 1 || page > Fb->Areas[K].Allocated) {
      Out->push_back(Where(K, page) + "child link outside the allocated pages");
      return;
    }
    if (Seen[page]) {
      Out->push_back(Where(K, page) + "reached twice (a cycle or a shared page)");
      return;
    }
    // The root is depth 1, so MaxHeight levels pass; the limit also bounds the recursion.
    if (depth > MaxHeight) {
      Out->push_back(Where(K, page) + "deeper than MaxHeight");
      return;
    }
    Seen[page] = true;
    FbResetStatus();
    PageRef p = FetchPage(Fb, K, page);
    if (!p) {
      Out->push_back(Where(K, page) + FbErrorText(FbErrorCode));
      return;
    }
    const Page pg = p.Pg();  // a copy: the walk below reuses the buffers
    p.Reset();
    if (pg.Count < (root ? 1 : MinFill))
      Out->push_back(Where(K, page) + std::to_string(pg.Count) + " entries" +
                     (root ? "" : " outside the root"));
    // Child0 is 0 in a leaf. The first leaf met sets the depth that all later ones must match.
    if (pg.Child0 == 0) {
      if (LeafDepth < 0)
        LeafDepth = depth;
      else if (LeafDepth != depth)
        Out->push_back(Where(K, page) + "leaf at depth " + std::to_string(depth) + ", others at " +
                       std::to_string(LeafDepth));
      for (int i = 1; i <= pg.Count; ++i) Visit(pg.Items[i], page);
      return;
    }
    Walk(pg.Child0, depth + 1, false);
    for (int i = 1; i <= pg.Count; ++i) {
      Visit(pg.Items[i], page);
      Walk(pg.Items[i].Child, depth + 1, false);
    }
  }
};

}  // namespace

// A space is escaped too, so "A b" becomes A\x20b and a key's end stays visible in a line of the
// dump. The bytes are taken as unsigned, which keeps the hex index within 0..15 for values from
// 0x80 up.
std::string FbEscapeKey(std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x21 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Fb must be an open Fileblock. The data file's freed chain is walked before the indexes because
// Visit needs it to tell live records from freed ones.
std::vector<std::string> FbCheck(Fileblock Fb) {
  std::vector<std::string> out;
  FbResetStatus();
  // Records still in the append buffer must reach the file before its size is measured below.
  if (!FlushAppends(Fb)) out.push_back("data file: " + FbErrorText(FbErrorCode));
  const Area& d = Fb->Areas[0];
  std::vector<bool> freeRecords(static_cast<std::size_t>(d.Allocated) + 1, false);
  CheckChain(Fb, 0, freeRecords, out);
  std::int64_t dataSize = 0;
  FbResetStatus();
  // Slot 0 is the header, hence the + 1: 10 slots of 100 bytes need at least 1100 bytes. The
  // product is formed in 64 bits.
  if (FileSize(Fb->DataFile, dataSize) &&
      dataSize < static_cast<std::int64_t>(d.Allocated + 1LL) * d.SlotSize)
    out.push_back("data file: shorter than its " + std::to_string(d.Allocated) + " slots");
  for (int k = 1; k <= Fb->KeyCount; ++k) {
    const Area& a = Fb->Areas[k];
    TreeWalk w{Fb, k, std::vector<bool>(static_cast<std::size_t>(a.Allocated) + 1, false),
               &freeRecords, &out};
    // A Root of 0 is an empty tree, which must then have an EntryCount of 0.
    if (a.Root != 0) w.Walk(a.Root, 1, true);
    if (w.Entries != a.EntryCount)
      out.push_back("index " + std::to_string(k) + ": " + std::to_string(w.Entries) +
                    " entries, EntryCount says " + std::to_string(a.EntryCount));
    // Starting from the tree's pages lets CheckChain report overlaps and leaves false only the
    // pages that neither walk reached.
    std::vector<bool> used = w.Seen;
    CheckChain(Fb, k, used, out);
    for (std::int32_t p = 1; p <= a.Allocated; ++p)
      if (!used[p]) out.push_back(Where(k, p) + "neither in the tree nor on the freed chain");
  }
  // Problems are told by the returned list alone, not by the status.
  FbResetStatus();
  return out;
}

void FbDump(Fileblock Fb, std::ostream& out) {
  const Area& d = Fb->Areas[0];
  out << "data " << Fb->DataFile.Path << " FreeHead " << d.FreeHead << " FreeCount " << d.FreeCount
      << " Allocated " << d.Allocated << " RecLen " << d.SlotSize << " KeyCount " << Fb->KeyCount
      << "\n";
  std::string record(static_cast<std::size_t>(d.SlotSize), '\0');
  for (std::int32_t r = 1; r <= d.Allocated; ++r) {
    out << "  record " << r;
    if (FbSlotIsFree(Fb, r)) {
      out << " free\n";
      continue;
    }
    // A record that can't be read shows its error text in place of its bytes, and the dump goes
    // on.
    FbReadRecord(Fb, r, record.data());
    out << " " << (FbOk ? FbEscapeKey(record) : FbErrorText(FbErrorCode)) << "\n";
  }
  for (int k = 1; k <= Fb->KeyCount; ++k) {
    const Area& a = Fb->Areas[k];
    out << "index " << k << " KeyLen " << int(a.KeyLen) << " PageSize " << a.SlotSize
        << " FreeHead " << a.FreeHead << " FreeCount " << a.FreeCount << " Allocated "
        << a.Allocated << " Root " << a.Root << " AllowDups " << int(a.AllowDups) << " EntryCount "
        << a.EntryCount << "\n";
    std::vector<bool> freePages(static_cast<std::size_t>(a.Allocated) + 1, false);
    std::vector<std::string> ignored;
    // Only the marks matter here. If the chain breaks off, the freed pages after the break are
    // fetched and listed like pages in use.
    CheckChain(Fb, k, freePages, ignored);
    for (std::int32_t p = 1; p <= a.Allocated; ++p) {
      out << "  page " << p;
      if (freePages[p]) {
        out << " free\n";
        continue;
      }
      FbResetStatus();
      // ref must outlive pg, which points into the fetched page; unlike Walk, nothing else is
      // fetched meanwhile, so no copy is needed.
      PageRef ref = FetchPage(Fb, k, p);
      if (!ref) {
        out << " " << FbErrorText(FbErrorCode) << "\n";
        continue;
      }
      const Page& pg = ref.Pg();
      out << " Count " << pg.Count << " Child0 " << pg.Child0 << "\n";
      for (int i = 1; i <= pg.Count; ++i) {
        const PageEntry& e = pg.Items[i];
        out << "    " << FbEscapeKey({reinterpret_cast<const char*>(e.Key), e.Len}) << " rec "
            << e.RecNo << " child " << e.Child << "\n";
      }
    }
  }
  FbResetStatus();
}
