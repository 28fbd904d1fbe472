// The B-tree operations on the indexes of a Fileblock: pages read through
// the cache, changed, added and freed through the journal layer.
#include "fileblock/btree.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "fileblock/journal.h"
#include "fileblock/status.h"

namespace fb {

namespace {

// A search key that borrows its bytes: the text given to MakeKey must outlive the probe.
struct KeyProbe {
  const std::uint8_t* Bytes;
  std::uint8_t Len;
  std::int32_t RecNo;
};

// Keys longer than MaxKeyLen are cut to it, which also keeps the length within its byte.
KeyProbe MakeKey(std::string_view key, std::int32_t recNo) {
  const auto len = static_cast<std::uint8_t>(std::min<std::size_t>(key.size(), MaxKeyLen));
  return {reinterpret_cast<const std::uint8_t*>(key.data()), len, recNo};
}

// Unsigned byte order over the common length, eight bytes at a time: the
// search compares keys many times per change and a library call per
// comparison costs more than most comparisons.
int CompareBytes(const std::uint8_t* a, const std::uint8_t* b, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      // A little-endian load makes the first byte the least significant. Bytes 01 00 would load as
      // 1 and 00 01 as 256, the wrong order; the swap puts the first byte on top.
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      return x < y ? -1 : 1;
    }
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Orders by bytes, then length, then record number: AB comes before ABC, and with dups AB of
// record 5 before AB of record 9. Without dups the record number is ignored, so equal text is the
// same key.
int Compare(const KeyProbe& k, const PageEntry& e, bool dups) {
  const int n = std::min(k.Len, e.Len);
  if (int c = CompareBytes(k.Bytes, e.Key, n); c != 0) return c;
  if (k.Len != e.Len) return k.Len < e.Len ? -1 : 1;
  if (!dups || k.RecNo == e.RecNo) return 0;
  return k.RecNo < e.RecNo ? -1 : 1;
}

// Binary search of a page: true and the index of the equal entry, or false
// and the index of the last entry below the key (0 for none).
// A page is 2.4 KB and seldom in the processor's cache: the two entries the
// next step may probe are fetched while this one is compared, so the misses
// overlap instead of following one another.
bool SearchPage(const Page& pg, const KeyProbe& k, bool dups, int& index) {
  int l = 1, r = pg.Count, m = 0;
  while (r >= l) {
    m = (l + r) / 2;
    // The two candidates are the middles of the lower and upper halves, computed as the next round
    // would compute m.
    __builtin_prefetch(&pg.Items[(l + m - 1) / 2].Len);
    __builtin_prefetch(&pg.Items[(m + 1 + r) / 2].Len);
    const int c = Compare(k, pg.Items[m], dups);
    if (c <= 0) r = m - 1;
    if (c >= 0) l = m + 1;
  }
  // Only an equal entry moves both bounds, which leaves them 2 apart. With 3 entries and a match
  // at 2, r becomes 1 and l becomes 3. A miss, or an empty page, ends with them 1 apart.
  if (l - r > 1) {
    index = m;
    return true;
  }
  index = r;
  return false;
}

PageEntry MakeEntry(const KeyProbe& k) {
  PageEntry e;
  e.RecNo = k.RecNo;
  e.Child = 0;
  e.Len = k.Len;
  std::memcpy(e.Key, k.Bytes, k.Len);
  return e;
}

std::string KeyText(const PageEntry& e) {
  return std::string(reinterpret_cast<const char*>(e.Key), e.Len);
}

bool Corrupt() {
  FbFail(FbErrIndexCorrupt);
  return false;
}

// Descends from the root and records page and item of each level in Path. The position is the
// equal entry or the last one below the key, and StepNext and StepPrev go on from there.
// PositionValid stays false if a page cannot be fetched.
bool Locate(Fileblock fb, int k, const KeyProbe& key, std::int32_t& recNo, bool& found) {
  Area& a = fb->Areas[k];
  a.PositionValid = false;
  a.Depth = 0;
  found = false;
  std::int32_t page = a.Root;
  while (page != 0 && !found) {
    // Keeps Path within its bounds and ends a descent through page links that form a loop.
    if (a.Depth == MaxHeight) return Corrupt();
    PageRef p = FetchPage(fb, k, page);
    if (!p) return false;
    int index = 0;
    found = SearchPage(p.Pg(), key, a.AllowDups, index);
    if (found) recNo = p.Pg().Items[index].RecNo;
    ++a.Depth;
    a.Path[a.Depth] = {page, static_cast<std::uint8_t>(index)};
    page = found ? 0 : p.Pg().ChildAt(index);
  }
  // Item 0 means that nothing in this page is below the key. If the leaf was reached through child
  // 2 of its parent, the position becomes entry 2 there. Depth 0 means the key lies before all
  // entries.
  if (!found)
    while (a.Depth > 0 && a.Path[a.Depth].Item == 0) --a.Depth;
  a.PositionValid = true;
  return true;
}

// One step forward from the position; false with 10250 past the end.
bool StepNext(Fileblock fb, int k, std::int32_t& recNo, std::string& key) {
  Area& a = fb->Areas[k];
  a.PositionValid = false;
  std::int32_t page = a.Root;
  // The successor is the first entry of the subtree to the right of the present entry, if there is
  // one. From Depth 0 the walk starts at the root and finds the first entry of the index.
  if (a.Depth > 0) {
    PageRef p = FetchPage(fb, k, a.Path[a.Depth].Page);
    if (!p) return false;
    page = p.Pg().ChildAt(std::min<int>(a.Path[a.Depth].Item, p.Pg().Count));
  }
  while (page != 0) {
    if (a.Depth == MaxHeight) return Corrupt();
    PageRef p = FetchPage(fb, k, page);
    if (!p) return false;
    a.Path[++a.Depth] = {page, 0};
    page = p.Pg().Child0;
  }
  PageRef p;
  while (a.Depth > 0) {
    p = FetchPage(fb, k, a.Path[a.Depth].Page);
    if (!p) return false;
    // A page whose entries are used up is left for its parent. The parent's Item is the child that
    // was taken, so its next entry is the successor. Level 1 is kept so that p still matches Path
    // for the test below.
    if (a.Depth < 2 || a.Path[a.Depth].Item < p.Pg().Count) break;
    --a.Depth;
  }
  a.PositionValid = true;
  if (a.Depth > 0 && a.Path[a.Depth].Item < p.Pg().Count) {
    const PageEntry& e = p.Pg().Items[++a.Path[a.Depth].Item];
    recNo = e.RecNo;
    key = KeyText(e);
    return true;
  }
  // Depth 0 with PositionValid still true is a usable position: a further NextKey starts at the
  // first entry, a PrevKey at the last.
  a.Depth = 0;
  FbFail(FbErrNextEnd);
  return false;
}

bool StepPrev(Fileblock fb, int k, std::int32_t& recNo, std::string& key) {
  Area& a = fb->Areas[k];
  a.PositionValid = false;
  std::int32_t page = a.Root;
  if (a.Depth > 0) {
    PageRef p = FetchPage(fb, k, a.Path[a.Depth].Page);
    if (!p) return false;
    PathEntry& at = a.Path[a.Depth];
    at.Item = static_cast<std::uint8_t>(std::min<int>(at.Item, p.Pg().Count));
    page = 0;
    // Item drops to the entry before, and the child at that index lies between the two. From entry
    // 3 the descent goes through child 2 to its last entry; in a leaf there is no child and entry
    // 2 is the answer.
    if (at.Item > 0) page = p.Pg().ChildAt(--at.Item);
  }
  while (page != 0) {
    if (a.Depth == MaxHeight) return Corrupt();
    PageRef p = FetchPage(fb, k, page);
    if (!p) return false;
    a.Path[++a.Depth] = {page, static_cast<std::uint8_t>(p.Pg().Count)};
    page = p.Pg().ChildAt(p.Pg().Count);
  }
  while (a.Depth >= 2 && a.Path[a.Depth].Item == 0) --a.Depth;
  a.PositionValid = true;
  if (a.Depth > 0 && a.Path[a.Depth].Item > 0) {
    PageRef p = FetchPage(fb, k, a.Path[a.Depth].Page);
    if (!p) return false;
    const PageEntry& e = p.Pg().Items[a.Path[a.Depth].Item];
    recNo = e.RecNo;
    key = KeyText(e);
    return true;
  }
  a.Depth = 0;
  FbFail(FbErrPrevEnd);
  return false;
}

// Shares the entries of two neighbouring pages and their separator (entry
// sep of the parent): left ends with leftCount, the next entry goes up.
bool Redistribute(PageRef& parent, int sep, PageRef& left, PageRef& right, const PageEntry* extra,
                  int extraAfter, bool extraInLeft, int leftCount) {
  // Room for two full pages, the separator and the extra entry.
  PageEntry all[2 * ItemsPerPage + 2];
  int n = 0;
  const Page& L = left.Pg();
  const Page& R = right.Pg();
  auto take = [&](const Page& pg, bool withExtra) {
    // Starts at 0 so that an extra entry with extraAfter 0 goes before the first one.
    for (int i = 0; i <= pg.Count; ++i) {
      if (i > 0) all[n++] = pg.Items[i];
      if (withExtra && i == extraAfter) all[n++] = *extra;
    }
  };
  take(L, extra && extraInLeft);
  PageEntry s = parent.Pg().Items[sep];
  // An entry's child is the subtree to its right. Among the other entries the separator must
  // therefore carry the right page's first child.
  s.Child = R.Child0;
  all[n++] = s;
  take(R, extra && !extraInLeft);
  // All three pages go through ModifyPage before any entry is moved, so a failure here leaves the
  // entries where they were.
  if (!ModifyPage(left.Get()) || !ModifyPage(right.Get()) || !ModifyPage(parent.Get()))
    return false;
  Page& l = left.Pg();
  Page& r = right.Pg();
  for (int i = 0; i < leftCount; ++i) l.Items[i + 1] = all[i];
  l.Count = static_cast<std::int16_t>(leftCount);
  // The reverse of the step for the separator: the rising entry gives its child to the right page
  // as Child0 and then points to that page itself.
  PageEntry up = all[leftCount];
  r.Child0 = up.Child;
  r.Count = static_cast<std::int16_t>(n - leftCount - 1);
  for (int i = 0; i < r.Count; ++i) r.Items[i + 1] = all[leftCount + 1 + i];
  up.Child = right->PageNo;
  parent.Pg().Items[sep] = up;
  return true;
}

// Puts e after entry r of page; passUp receives the median of a split.
bool InsertAfter(Fileblock fb, int k, std::int32_t page, int r, const PageEntry& e,
                 std::int32_t parentPage, int j, bool& passUp, PageEntry& up) {
  PageRef p = FetchPage(fb, k, page);
  if (!p) return false;
  passUp = false;
  if (p.Pg().Count < ItemsPerPage) {
    if (!ModifyPage(p.Get())) return false;
    Page& pg = p.Pg();
    for (int i = pg.Count; i > r; --i) pg.Items[i + 1] = pg.Items[i];
    pg.Items[r + 1] = e;
    ++pg.Count;
    return true;
  }
  if (parentPage != 0) {
    PageRef par = FetchPage(fb, k, parentPage);
    if (!par) return false;
    // Only one neighbour is tried, the left one just when page is the last child. If that
    // neighbour is full, the page is split.
    const bool useRight = j < par.Pg().Count;
    const int sib = useRight ? j + 1 : j - 1;
    if (sib >= 0 && sib <= par.Pg().Count) {
      PageRef s = FetchPage(fb, k, par.Pg().ChildAt(sib));
      if (!s) return false;
      const int n = s.Pg().Count;
      if (n < ItemsPerPage) {
        // Counts the entries of both pages and the new one, without the separator. With pages of 4
        // and a sibling of 2, t is 7: this page ends with 4 and the sibling with 3.
        const int t = n + ItemsPerPage + 1;
        if (useRight) return Redistribute(par, j + 1, p, s, &e, r, true, t - t / 2);
        return Redistribute(par, j, s, p, &e, r, false, t / 2);
      }
    }
  }
  PageRef q = NewPage(fb, k);
  if (!q) return false;
  if (!ModifyPage(p.Get()) || !ModifyPage(q.Get())) return false;
  PageEntry all[ItemsPerPage + 1];
  Page& pg = p.Pg();
  int n = 0;
  for (int i = 0; i <= pg.Count; ++i) {
    if (i > 0) all[n++] = pg.Items[i];
    if (i == r) all[n++] = e;
  }
  // With a MinFill of 2 there are 5 entries: two stay, the third goes up and two go to the new
  // page. The median's child becomes the new page's Child0, and the median then points to that
  // page.
  up = all[MinFill];
  Page& qg = q.Pg();
  qg.Child0 = up.Child;
  for (int i = 0; i < MinFill; ++i) qg.Items[i + 1] = all[MinFill + 1 + i];
  qg.Count = MinFill;
  for (int i = 0; i < MinFill; ++i) pg.Items[i + 1] = all[i];
  pg.Count = MinFill;
  up.Child = q->PageNo;
  passUp = true;
  return true;
}

bool InsertRec(Fileblock fb, int k, std::int32_t page, std::int32_t parentPage, int j,
               const KeyProbe& key, int level, bool& passUp, PageEntry& up, bool& duplicate) {
  // Below a leaf, or in an empty tree: the new entry is passed up, and the caller places it.
  if (page == 0) {
    up = MakeEntry(key);
    passUp = true;
    return true;
  }
  if (level > MaxHeight) return Corrupt();
  int r = 0;
  // The block ends the page reference before the recursion, so none is held per level; InsertAfter
  // fetches the page again.
  std::int32_t child = 0;
  {
    PageRef p = FetchPage(fb, k, page);
    if (!p) return false;
    if (SearchPage(p.Pg(), key, fb->Areas[k].AllowDups, r)) {
      // The call succeeds with nothing passed up, so the levels above change nothing; InsertKey
      // reports the duplicate.
      duplicate = true;
      passUp = false;
      return true;
    }
    child = p.Pg().ChildAt(r);
  }
  if (!InsertRec(fb, k, child, page, r, key, level + 1, passUp, up, duplicate)) return false;
  if (!passUp) return true;
  // A copy keeps the entry to insert apart from up, which a split overwrites with its median.
  const PageEntry e = up;
  return InsertAfter(fb, k, page, r, e, parentPage, j, passUp, up);
}

// Repairs child j of page, which fell to 30 entries or fewer.
bool Repair(Fileblock fb, int k, std::int32_t page, int j) {
  PageRef p = FetchPage(fb, k, page);
  if (!p) return false;
  Page& P = p.Pg();
  if (P.Count == 0) return Corrupt();
  PageRef c = FetchPage(fb, k, P.ChildAt(j));
  if (!c) return false;
  const bool right = j < P.Count;
  PageRef s = FetchPage(fb, k, P.ChildAt(right ? j + 1 : j - 1));
  if (!s) return false;
  const int cn = c.Pg().Count, n = s.Pg().Count;
  // Half the difference is moved. A child of 30 beside a sibling of 32 gives 1, and both end with
  // 31. Beside 31 it gives 0, and the two merge with their separator into 62 entries.
  const int kk = (n - cn) / 2;
  if (kk > 0) {
    // Borrow: the pair is shared so that the short page gains kk entries.
    if (right) return Redistribute(p, j + 1, c, s, nullptr, 0, true, cn + kk);
    return Redistribute(p, j, s, c, nullptr, 0, true, n - kk);
  }
  // Merge the right page of the pair into the left one.
  PageRef& L = right ? c : s;
  PageRef& R = right ? s : c;
  const int sep = right ? j + 1 : j;
  if (!ModifyPage(p.Get()) || !ModifyPage(L.Get())) return false;
  Page& lg = L.Pg();
  const Page& rg = R.Pg();
  if (lg.Count + 1 + rg.Count > ItemsPerPage) return Corrupt();
  PageEntry sp = P.Items[sep];
  sp.Child = rg.Child0;
  lg.Items[++lg.Count] = sp;
  for (int i = 1; i <= rg.Count; ++i) lg.Items[++lg.Count] = rg.Items[i];
  // Closes the gap of the separator that went down, which also removes the parent's link to the
  // right page. The parent may now be short itself, so the callers check its count after the
  // repair.
  for (int i = sep; i < P.Count; ++i) P.Items[i] = P.Items[i + 1];
  --P.Count;
  return FreePage(fb, k, R);
}

// Takes the greatest entry out of a subtree, always from a leaf, and repairs short pages on the
// way back up. RemoveRec uses it to fill the place of an entry in an inner page.
bool RemoveLast(Fileblock fb, int k, std::int32_t page, int level, PageEntry& out,
                bool& underflow) {
  if (level > MaxHeight) return Corrupt();
  std::int32_t child = 0;
  int count = 0;
  {
    PageRef p = FetchPage(fb, k, page);
    if (!p) return false;
    count = p.Pg().Count;
    child = p.Pg().ChildAt(count);
    if (child == 0) {
      if (!ModifyPage(p.Get())) return false;
      out = p.Pg().Items[count];
      --p.Pg().Count;
      underflow = p.Pg().Count < MinFill;
      return true;
    }
  }
  bool childUnder = false;
  if (!RemoveLast(fb, k, child, level + 1, out, childUnder)) return false;
  if (childUnder && !Repair(fb, k, page, count)) return false;
  // Fetched again because the repair may have taken an entry from this page.
  PageRef p = FetchPage(fb, k, page);
  if (!p) return false;
  underflow = p.Pg().Count < MinFill;
  return true;
}

bool RemoveRec(Fileblock fb, int k, std::int32_t page, const KeyProbe& key, int level, bool& found,
               bool& underflow) {
  underflow = false;
  if (page == 0) {
    found = false;
    return true;
  }
  if (level > MaxHeight) return Corrupt();
  int m = 0;
  std::int32_t child = 0;
  {
    PageRef p = FetchPage(fb, k, page);
    if (!p) return false;
    found = SearchPage(p.Pg(), key, fb->Areas[k].AllowDups, m);
    if (found && p.Pg().Items[m].Child == 0) {
      if (!ModifyPage(p.Get())) return false;
      Page& pg = p.Pg();
      for (int i = m; i < pg.Count; ++i) pg.Items[i] = pg.Items[i + 1];
      --pg.Count;
      underflow = pg.Count < MinFill;
      return true;
    }
    // For an entry found in an inner page, the child to its left holds the predecessor that will
    // replace it.
    child = p.Pg().ChildAt(found ? m - 1 : m);
  }
  bool childUnder = false;
  int repairAt = m;
  if (found) {
    PageEntry pred;
    if (!RemoveLast(fb, k, child, level + 1, pred, childUnder)) return false;
    PageRef p = FetchPage(fb, k, page);
    if (!p || !ModifyPage(p.Get())) return false;
    PageEntry& e = p.Pg().Items[m];
    // The child link is left alone: it still leads to the subtree to the right of this place.
    e.RecNo = pred.RecNo;
    e.Len = pred.Len;
    std::memcpy(e.Key, pred.Key, MaxKeyLen);
    repairAt = m - 1;
  } else if (!RemoveRec(fb, k, child, key, level + 1, found, childUnder)) {
    return false;
  }
  if (childUnder && !Repair(fb, k, page, repairAt)) return false;
  PageRef p = FetchPage(fb, k, page);
  if (!p) return false;
  underflow = p.Pg().Count < MinFill;
  return true;
}

}  // namespace

void InsertKey(Fileblock Fb, int KeyNo, std::int32_t RecNo, std::string_view Key) {
  Area& a = Fb->Areas[KeyNo];
  const KeyProbe key = MakeKey(Key, RecNo);
  if (key.Len > a.KeyLen) return FbFail(FbErrKeyTooLong);
  const auto mark = OpBegin(Fb);
  // Entries and pages may move, so the recorded path no longer counts. NextKey and PrevKey fail
  // until a search sets a new position.
  a.PositionValid = false;
  bool passUp = false, duplicate = false;
  PageEntry up;
  if (MarkDirty(Fb) && InsertRec(Fb, KeyNo, a.Root, 0, -1, key, 1, passUp, up, duplicate)) {
    bool ok = true;
    // The tree grows in height only here: the old root becomes the first child of a new root with
    // one entry. In an empty index that child is 0 and the new root is a leaf.
    if (passUp) {
      PageRef root = NewPage(Fb, KeyNo);
      ok = root && ModifyPage(root.Get());
      if (ok) {
        root.Pg().Count = 1;
        root.Pg().Child0 = a.Root;
        root.Pg().Items[1] = up;
        a.Root = root->PageNo;
      }
    }
    if (ok && duplicate) FbFail(FbErrDuplicate);
    // The count changes only once JournalHeader has succeeded, and not for a duplicate.
    if (ok && !duplicate && JournalHeader(Fb, KeyNo, -2)) {
      ++a.EntryCount;
      a.HeaderModified = true;
    }
  }
  OpEnd(Fb, mark, FbErrSaveInsertKey);
}

void RemoveKey(Fileblock Fb, int KeyNo, std::int32_t RecNo, std::string_view Key) {
  Area& a = Fb->Areas[KeyNo];
  const KeyProbe key = MakeKey(Key, RecNo);
  const auto mark = OpBegin(Fb);
  a.PositionValid = false;
  bool found = false, underflow = false;
  if (MarkDirty(Fb) && RemoveRec(Fb, KeyNo, a.Root, key, 1, found, underflow)) {
    bool ok = true;
    // A root may hold fewer than MinFill entries, so underflow matters here only when none are
    // left. Its first child then becomes the root; for a leaf that is 0, an empty index.
    if (underflow && a.Root != 0) {
      PageRef root = FetchPage(Fb, KeyNo, a.Root);
      ok = static_cast<bool>(root);
      if (ok && root.Pg().Count == 0) {
        const std::int32_t next = root.Pg().Child0;
        ok = FreePage(Fb, KeyNo, root);
        if (ok) a.Root = next;
      }
    }
    if (ok && !found) FbFail(FbErrRemoveMissing);
    if (ok && found && JournalHeader(Fb, KeyNo, -2)) {
      --a.EntryCount;
      a.HeaderModified = true;
    }
  }
  OpEnd(Fb, mark, FbErrSaveRemoveKey);
}

void FindKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string_view Key) {
  Area& a = Fb->Areas[KeyNo];
  const KeyProbe key = MakeKey(Key, 0);
  std::int32_t rec = 0;
  bool found = false;
  if (!Locate(Fb, KeyNo, key, rec, found)) return;
  // With dups, a probe with record 0 sorts before equal keys with positive record numbers, so the
  // first of them is one step ahead.
  if (!found && a.AllowDups) {
    PathEntry saved[MaxHeight + 1];
    std::copy(std::begin(a.Path), std::end(a.Path), saved);
    const std::uint8_t depth = a.Depth;
    std::string next;
    if (StepNext(Fb, KeyNo, rec, next) &&
        next == std::string_view(reinterpret_cast<const char*>(key.Bytes), key.Len)) {
      found = true;
    } else if (FbOk || FbErrorCode == FbErrNextEnd) {
      // The step has moved the position. The saved path is put back, so that after a failed search
      // NextKey and PrevKey go on from where the key would stand.
      FbResetStatus();
      std::copy(std::begin(saved), std::end(saved), a.Path);
      a.Depth = depth;
      a.PositionValid = true;
    } else {
      return;
    }
  }
  if (found)
    RecNo = rec;
  else
    FbFail(FbErrNoMatch);
}

void SearchKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key) {
  // The probe points into this copy, so Key is free to receive the result.
  const std::string wanted = Key.substr(0, MaxKeyLen);
  const KeyProbe key = MakeKey(wanted, 0);
  std::int32_t rec = 0;
  bool found = false;
  if (!Locate(Fb, KeyNo, key, rec, found)) return;
  if (found) {
    RecNo = rec;
    Key = wanted;
    return;
  }
  std::string next;
  // Locate stopped at the last smaller entry, so one step gives the next larger key, or with dups
  // the first equal one.
  if (StepNext(Fb, KeyNo, rec, next)) {
    RecNo = rec;
    Key = next;
  } else if (FbErrorCode == FbErrNextEnd) {
    // The end-of-index status is replaced by the error that belongs to a search. RecNo and Key
    // keep the caller's values.
    FbResetStatus();
    FbFail(FbErrNoLarger);
  }
}

void NextKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key) {
  if (!Fb->Areas[KeyNo].PositionValid) return FbFail(FbErrNextInvalid);
  StepNext(Fb, KeyNo, RecNo, Key);
}

void PrevKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key) {
  if (!Fb->Areas[KeyNo].PositionValid) return FbFail(FbErrPrevInvalid);
  StepPrev(Fb, KeyNo, RecNo, Key);
}

}  // namespace fb
