/*
 * Keeps a directory tree as one flat vector in display order, each node naming its parent by
 * index. Since Parent and the three marks are indices, a method that inserts or erases nodes
 * renumbers them before it returns and lets FixLastChild refresh the flags. Lookups rest on the
 * order: Chain gathers a node's names from the root down, and LowerBound compares such chains in a
 * binary search. An index a caller has kept may be stale after any of these changes.
 */
#include "filemgr/dircollection.h"

#include <algorithm>

namespace {

char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::vector<DosName> SplitPath(std::string_view path) {
  std::vector<DosName> parts;
  std::string part;
  auto flush = [&] {
    if (!part.empty()) parts.emplace_back(part);
    part.clear();
  };
  for (char c : path) {
    if (c == '\\')
      flush();
    else
      part += Up(c);
  }
  flush();
  return parts;
}

// A name longer than a DosName holds can match no node.
bool FitsNames(std::string_view path) {
  std::size_t run = 0;
  for (char c : path) {
    run = c == '\\' ? 0 : run + 1;
    if (run > DosName::Room) return false;
  }
  return true;
}

}  // namespace

// Climbs the parents and fills names from the back, so that names[0] is the root. The array needs
// Level + 1 places, at most MaxTreeLevel + 1. The pointers lead into Nodes and go bad when it
// changes.
int TDirCollection::Chain(int i, const DosName** names) const {
  int n = At(i).Level + 1;
  for (int k = n - 1; k >= 0 && i >= 0; --k, i = At(i).Parent) names[k] = &At(i).Name;
  return n;
}

int TDirCollection::CompareNames(const DosName* const* a, int na, const DosName* const* b,
                                 int nb) const {
  int n = std::min(na, nb);
  for (int k = 0; k < n; ++k)
    if (int c = a[k]->Compare(*b[k])) return c;
  // All shared names are equal, so the shorter path, the ancestor, sorts first.
  return na - nb;
}

int TDirCollection::Compare(int a, int b) const {
  const DosName* na[MaxTreeLevel + 1];
  const DosName* nb[MaxTreeLevel + 1];
  int la = Chain(a, na), lb = Chain(b, nb);
  return CompareNames(na, la, nb, lb);
}

// Finds the first index whose path does not sort before names, or Count() when all do: the node
// itself or the place to insert it.
int TDirCollection::LowerBound(const DosName* const* names, int n) const {
  int lo = 0, hi = Count();
  const DosName* chain[MaxTreeLevel + 1];
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    int len = Chain(mid, chain);
    if (CompareNames(chain, len, names, n) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

std::string TDirCollection::Path(int i) const {
  const DosName* names[MaxTreeLevel + 1];
  int n = Chain(i, names);
  std::string path;
  for (int k = 0; k < n; ++k) {
    if (k) path += '\\';
    path += names[k]->View();
  }
  return path;
}

std::string TDirCollection::SortKey(int i) const {
  std::string key = Path(i);
  std::replace(key.begin(), key.end(), '\\', KeySeparator);
  return key;
}

int TDirCollection::IndexOf(std::string_view path) const {
  if (path.empty() || !FitsNames(path)) return -1;
  std::vector<DosName> parts = SplitPath(path);
  if (parts.empty() || parts.size() > MaxTreeLevel + 1u) return -1;
  std::vector<const DosName*> names;
  for (const DosName& p : parts) names.push_back(&p);
  int n = static_cast<int>(names.size());
  int at = LowerBound(names.data(), n);
  if (at >= Count()) return -1;
  const DosName* chain[MaxTreeLevel + 1];
  int len = Chain(at, chain);
  return CompareNames(chain, len, names.data(), n) == 0 ? at : -1;
}

int TDirCollection::DriveRoot(char letter) const {
  std::string root{Up(letter), ':'};
  return IndexOf(root);
}

int TDirCollection::SubtreeEnd(int i) const {
  int level = At(i).Level;
  // The order puts descendants right behind node i, so the first node that is not deeper ends the
  // subtree; a leaf gives i + 1.
  int j = i + 1;
  while (j < Count() && At(j).Level > level) ++j;
  return j;
}

bool TDirCollection::Within(int d, int a) const {
  for (; d >= 0; d = At(d).Parent)
    if (d == a) return true;
  return false;
}

namespace {
void Shift(int& index, int from, int by) {
  if (index >= from) index += by;
}
}  // namespace

int TDirCollection::Insert(TDirNode node) {
  const DosName* names[MaxTreeLevel + 1];
  int n = 0;
  if (node.Parent >= 0) {
    if (At(node.Parent).Level >= MaxTreeLevel) return -1;
    n = Chain(node.Parent, names);
  }
  names[n++] = &node.Name;
  int at = LowerBound(names, n);
  if (at < Count()) {
    const DosName* chain[MaxTreeLevel + 1];
    int len = Chain(at, chain);
    if (CompareNames(chain, len, names, n) == 0) return -1;
  }
  node.Level = static_cast<uint8_t>(node.Parent >= 0 ? At(node.Parent).Level + 1 : 0);
  Nodes.insert(Nodes.begin() + at, node);
  // A parent stands before its children, so nodes ahead of at can't refer to one that moved, and
  // only those after it need the shift.
  for (int j = at + 1; j < Count(); ++j) Shift(At(j).Parent, at, 1);
  Shift(Home, at, 1);
  Shift(Origin, at, 1);
  Shift(Target, at, 1);
  FixLastChild();
  return at;
}

void TDirCollection::RemoveSubtree(int i) {
  int end = SubtreeEnd(i), count = end - i;
  int parent = At(i).Parent;
  // Marks move while the old indices still hold. With i 3, end 6 and parent 1, a mark on 4 goes to
  // 1 and one on 7 goes to 4.
  auto relocate = [&](int& mark) {
    if (mark >= i && mark < end)
      mark = parent;
    else if (mark >= end)
      mark -= count;
  };
  relocate(Home);
  relocate(Origin);
  relocate(Target);
  Nodes.erase(Nodes.begin() + i, Nodes.begin() + end);
  for (int j = i; j < Count(); ++j)
    if (At(j).Parent >= end) At(j).Parent -= count;
  // A drive's root line removed: its marks go to the first root left.
  int fallback = Count() > 0 ? 0 : -1;
  for (int* mark : {&Home, &Origin, &Target})
    if (*mark < 0) *mark = fallback;
  FixLastChild();
}

int TDirCollection::Rename(int i, std::string_view name) {
  int parent = At(i).Parent;
  // Hops from sibling to sibling over whole subtrees. For a root line parent is -1, and the walk
  // covers the drives from 0.
  for (int j = parent + 1; j < Count(); j = SubtreeEnd(j)) {
    if (At(j).Level <= (parent >= 0 ? At(parent).Level : -1)) break;
    if (j != i && At(j).Name.View() == name) return -1;
  }
  int end = SubtreeEnd(i), count = end - i;
  // The block is taken out before the search, so that LowerBound works on a tree without it.
  // Levels stay as they are, since the parent does.
  std::vector<TDirNode> block(Nodes.begin() + i, Nodes.begin() + end);
  int marks[3] = {Home, Origin, Target};
  // Take the block out (parents inside it become block-relative).
  for (TDirNode& d : block)
    if (d.Parent >= i) d.Parent -= i;
  Nodes.erase(Nodes.begin() + i, Nodes.begin() + end);
  for (int j = i; j < Count(); ++j)
    if (At(j).Parent >= end) At(j).Parent -= count;
  if (parent >= end) parent -= count;
  // Values from -2 down stand for places inside the block and leave -1 for unset: with i 3, a mark
  // on 5 becomes -4, which later gives at + 2.
  for (int& m : marks)
    if (m >= i && m < end)
      m = -2 - (m - i);  // inside the block: kept relative
    else if (m >= end)
      m -= count;

  block[0].Name.Set(name);
  block[0].Parent = parent;
  const DosName* names[MaxTreeLevel + 1];
  int n = parent >= 0 ? Chain(parent, names) : 0;
  names[n++] = &block[0].Name;
  int at = LowerBound(names, n);
  // block[0] already has its true parent index, which lies before at; the others count from the
  // block's start and get at added.
  for (std::size_t k = 1; k < block.size(); ++k) block[k].Parent += at;
  Nodes.insert(Nodes.begin() + at, block.begin(), block.end());
  for (int j = at + count; j < Count(); ++j)
    if (At(j).Parent >= at) At(j).Parent += count;
  for (int& m : marks)
    if (m <= -2)
      m = at + (-2 - m);
    else if (m >= at)
      m += count;
  Home = marks[0], Origin = marks[1], Target = marks[2];
  FixLastChild();
  return at;
}

void TDirCollection::ReplaceDrive(std::vector<TDirNode> branch) {
  if (branch.empty()) return;
  std::string markPath[3];
  int* marks[3] = {&Home, &Origin, &Target};
  int old = DriveRoot(branch[0].Name.View()[0]);
  int a, b;
  if (old >= 0) {
    a = old;
    b = SubtreeEnd(old);
  } else {
    a = b = 0;
    while (a < Count() && At(a).Name.Compare(branch[0].Name) < 0) a = b = SubtreeEnd(a);
  }
  // Paths are noted before the erase, while the old nodes' names are still there. With no old
  // branch a equals b, and no mark falls in the range.
  for (int k = 0; k < 3; ++k)
    if (*marks[k] >= a && *marks[k] < b) markPath[k] = Path(*marks[k]);
  int removed = b - a, added = static_cast<int>(branch.size());
  // The branch's parents count from its own root, so they move by a. This has to come before
  // IndexOf below, which climbs by them.
  for (TDirNode& d : branch)
    if (d.Parent >= 0) d.Parent += a;
  Nodes.erase(Nodes.begin() + a, Nodes.begin() + b);
  Nodes.insert(Nodes.begin() + a, branch.begin(), branch.end());
  for (int j = a + added; j < Count(); ++j)
    if (At(j).Parent >= b) At(j).Parent += added - removed;
  for (int k = 0; k < 3; ++k) {
    int& m = *marks[k];
    if (!markPath[k].empty()) {
      int found = IndexOf(markPath[k]);
      m = found >= 0 ? found : a;
    } else if (m >= b) {
      // Marks on later drives follow the change in size: a branch of 4 in place of nodes 2 to 4
      // moves a mark from 7 to 8.
      m += added - removed;
    }
  }
  FixLastChild();
}

void TDirCollection::FixLastChild() {
  // The node last seen at each level since a shallower one: its sibling, if
  // the next node of that level comes before a shallower one.
  std::vector<int> last(MaxTreeLevel + 2, -1);
  for (int i = 0; i < Count(); ++i) {
    TDirNode& d = At(i);
    d.LastChild = 1;
    if (d.Level > 0 && last[d.Level] >= 0) At(last[d.Level]).LastChild = 0;
    last[d.Level] = i;
    // Clearing the next level keeps a node from being taken for the sibling of one under another
    // parent. With levels 0, 1, 2, 1, the second level 1 node clears the first one's flag. The
    // extra place in last serves level 255.
    last[d.Level + 1] = -1;
  }
  for (TDirNode& d : Nodes)
    if (d.Level == 0) d.LastChild = 1;
}

bool TDirCollection::Sound() const {
  // A node's parent is the last node before it one level up, so that
  // descendants follow their parent directly.
  std::vector<int> last(MaxTreeLevel + 2, -1);
  for (int i = 0; i < Count(); ++i) {
    const TDirNode& d = At(i);
    if (d.Name.Empty()) return false;
    // The parent is checked before Compare runs, because Chain climbs by these indices.
    if (d.Level == 0 ? d.Parent != -1 : d.Parent < 0 || d.Parent != last[d.Level - 1]) return false;
    if (i > 0 && Compare(i - 1, i) >= 0) return false;
    last[d.Level] = i;
    last[d.Level + 1] = -1;
  }
  for (int m : {Home, Origin, Target})
    if (m < -1 || m >= Count() || (m == -1 && Count() > 0)) return false;
  return true;
}

std::string TDirCollection::Line(int i, bool markers) const {
  const TDirNode& d = At(i);
  std::string line;
  if (d.Level == 0) {
    line = "   [" + d.Name.Str() + "]";
  } else {
    std::string prefix;
    // Climbs to the root, putting two columns in front for each ancestor. A root's flag is 1, so
    // it adds blanks.
    for (int p = d.Parent; p >= 0; p = At(p).Parent)
      prefix.insert(0, At(p).LastChild ? "  " : "\xB3 ");
    line = "  " + prefix + (d.LastChild ? "\xC0\xC4" : "\xC3\xC4") +
           (d.Hidden() ? std::string("********") : d.Name.Str());
  }
  if (i == Origin) line[0] = 'O';
  if (i == Target) line[1] = 'T';
  if (!markers) line.erase(0, 3);
  return line;
}
