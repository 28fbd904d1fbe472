// The directory tree's nodes: TDirNode, one directory, and TDirCollection,
// the nodes in tree order with the home, origin and target marks.
//
// The order: two nodes compare as their paths compare component by
// component (each name as a length-prefixed string, byte by byte, a prefix
// first), a path that is a prefix of the other first. That is the order of
// the paths joined with a separator below every character a name can hold
// (KeySeparator), so a directory's descendants follow it directly, ahead of
// a sibling whose name merely begins with the same letters (A, A\X, A!), and
// the collection order is the display order of the tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/dosname.h"

constexpr uint8_t dnHidden = 0x02;     // TDirNode::Flags: the name is not shown
constexpr char KeySeparator = '\x01';  // joins the names of a sort key
constexpr int MaxTreeLevel = 255;      // the level is one byte

struct TDirNode {
  uint8_t Reserved = 0;   // not interpreted by the tree
  uint8_t Level = 0;      // 0 for a drive's root line
  uint8_t LastChild = 0;  // 1: no sibling follows
  uint8_t Flags = 0;      // dnHidden
  DosName Name;           // "C:" for a root line, else the 8.3 name DOS reports
  int32_t Parent = -1;    // index of the parent node, -1 for a root line
  bool Hidden() const { return (Flags & dnHidden) != 0; }
};

class TDirCollection {
 public:
  std::vector<TDirNode> Nodes;
  // Indices of the marked nodes, -1 when unset.
  int Home = -1, Origin = -1, Target = -1;

  int Count() const { return static_cast<int>(Nodes.size()); }
  const TDirNode& At(int i) const { return Nodes[static_cast<std::size_t>(i)]; }
  TDirNode& At(int i) { return Nodes[static_cast<std::size_t>(i)]; }

  // The path of a node: "C:" for a root line, else "C:\DOS\UTIL".
  std::string Path(int i) const;
  // The names joined with KeySeparator: the key the order compares.
  std::string SortKey(int i) const;
  // Negative, 0 or positive as node a sorts before, with or after node b.
  int Compare(int a, int b) const;
  // The node whose path is path (a root also written "C:\"; letters of
  // either case), or -1.
  int IndexOf(std::string_view path) const;
  // The root line of a drive, or -1.
  int DriveRoot(char letter) const;
  // One past the last descendant of node i.
  int SubtreeEnd(int i) const;
  // True when node d is node a or lies below it.
  bool Within(int d, int a) const;

  // Inserts a node below node.Parent (-1 for a root line) at its place in
  // the order; level and last-child flags follow. Returns its index, or -1
  // when a node of that path exists (nothing is inserted).
  int Insert(TDirNode node);
  // Removes node i with its descendants. A mark on any of them moves to
  // node i's parent (for a root line: to the first root left, else unset).
  void RemoveSubtree(int i);
  // Gives node i a new name and moves it with its subtree to its place in
  // the order. Returns its new index, or -1 when a sibling has that name.
  int Rename(int i, std::string_view name);
  // Puts a drive's branch in place of the drive's nodes (or adds it): the
  // branch is in tree order, its first node the root line, its parents
  // indices within the branch. Marks on the old branch move to the node of
  // the same path in the new one, else to the new root line.
  void ReplaceDrive(std::vector<TDirNode> branch);
  // Sets every node's last-child flag from the order (root lines: always 1,
  // so no line runs down beside a drive's tree).
  void FixLastChild();
  // True when the nodes are in strict order and every parent is sound.
  bool Sound() const;

  // The line the tree draws for node i, as code page 437 bytes: the
  // ancestors' lines, the connector and the name (eight asterisks for a
  // hidden one), or "   [C:]" for a root line; O and T in the first two
  // columns for the origin and target node. Without markers the first
  // three columns are left out.
  std::string Line(int i, bool markers) const;

 private:
  int Chain(int i, const DosName** names) const;
  int CompareNames(const DosName* const* a, int na, const DosName* const* b, int nb) const;
  int LowerBound(const DosName* const* names, int n) const;
};
