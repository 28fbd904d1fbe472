/*
 * Gathers the faults of a drive's file system into one report of text lines and counts. The owner
 * table is built first, because the later passes ask it which file or directory holds a cluster;
 * if it cannot be built, the check stops there. The FAT copies are then compared, the tree faults
 * taken over, each owner's chain judged against its entry, and finally the FAT scanned for
 * clusters in use without an owner. The passes share only the report, to which each one appends.
 */
#include "disk/check.h"

#include "disk/owner.h"

namespace {

void CompareFatCopies(const TDisk& disk, CheckReport& report) {
  const TDiskInfo& info = disk.Info;
  // Copy 1 is the FAT already in memory, so reading starts at copy 2, and a drive with a single
  // FAT has nothing to compare.
  for (int copy = 2; copy <= info.NumberOfFats; ++copy) {
    SectorBlock other;
    if (!LoadFatCopy(info, copy, other)) {
      report.Problems.push_back("FAT copy " + std::to_string(copy) + " cannot be read");
      continue;
    }
    uint32_t differ = 0, firstAt = 0;
    // Starts at 0 rather than 2, so the two reserved entries are compared as well.
    for (uint32_t c = 0; c <= info.LastCluster(); ++c) {
      if (GetFatEntry(disk.Fat, info.Kind, c) == GetFatEntry(other, info.Kind, c)) continue;
      if (differ++ == 0) firstAt = c;
    }
    if (differ)
      report.Problems.push_back("FAT copy " + std::to_string(copy) + " differs from copy 1 in " +
                                std::to_string(differ) + (differ == 1 ? " entry" : " entries") +
                                ", the first for cluster " + std::to_string(firstAt));
  }
}

void CheckOwner(const TDisk& disk, const OwnerTable& table, const OwnerTable::Owner& o,
                CheckReport& report) {
  const TDiskInfo& info = disk.Info;
  auto problem = [&](const std::string& text) { report.Problems.push_back(o.Path + ": " + text); };
  const uint16_t first = o.Entry.FirstCluster();
  if (o.Entry.IsDirectory()) {
    ++report.Directories;
  } else {
    ++report.Files;
    if (first == 0 && o.Entry.Size() > 0) {
      problem("a size of " + std::to_string(o.Entry.Size()) + " bytes and no clusters");
      return;
    }
  }
  if (first == 0) return;
  // A directory whose first cluster is off the disk is the tree walk's report.
  if (!info.IsCluster(first) && o.Entry.IsDirectory()) return;
  if (std::string fault = ChainFaultText(o.Chain); !fault.empty()) problem("chain: " + fault);
  if (o.CrossLinkedWith != OwnerTable::None)
    problem("cross-linked with " + table.Owners()[o.CrossLinkedWith].Path + " at cluster " +
            std::to_string(o.CrossCluster));
  // Length is judged only for files whose chain reached its end mark; a broken chain has its fault
  // reported above, and a directory's size field is 0.
  if (o.Entry.IsDirectory() || o.Chain.End != ChainEnd::EndMark) return;
  // Rounds up to whole clusters: 5000 bytes in 2048-byte clusters give 7047 / 2048 = 3. The 64-bit
  // sum keeps sizes near 4 GiB from wrapping.
  const uint64_t needed =
      (uint64_t{o.Entry.Size()} + info.BytesPerCluster - 1) / info.BytesPerCluster;
  const uint64_t has = o.Chain.Clusters.size();
  if (has < needed)
    problem("chain ends early: " + std::to_string(has) + " of " + std::to_string(needed) +
            " clusters");
  else if (has > needed)
    problem("chain is longer than the file needs: " + std::to_string(has) + " clusters for " +
            std::to_string(needed));
}

void CountClusters(const TDisk& disk, const OwnerTable& table, CheckReport& report) {
  const TDiskInfo& info = disk.Info;
  std::vector<bool> lost(info.LastCluster() + 1u), linkedTo(info.LastCluster() + 1u);
  for (uint32_t c = 2; c <= info.LastCluster(); ++c) {
    uint16_t v = disk.FatEntry(c);
    if (v == FatFree) continue;
    ++report.ClustersInUse;
    // A bad cluster counts as in use but not as lost, though it may have no owner.
    if (v == FatBad) {
      ++report.BadClusters;
    } else if (table.OwnerOf(c) == OwnerTable::None) {
      lost[c] = true;
      ++report.LostClusters;
    }
  }
  // Needs the finished lost table, since a link may lead to a higher or lower cluster. With 10, 11
  // and 12 lost and linked in that order, 11 and 12 are marked and only 10 counts as a head.
  for (uint32_t c = 2; c <= info.LastCluster(); ++c) {
    uint16_t v = disk.FatEntry(c);
    if (lost[c] && info.IsCluster(v) && lost[v] && v != c) linkedTo[v] = true;
  }
  for (uint32_t c = 2; c <= info.LastCluster(); ++c)
    if (lost[c] && !linkedTo[c]) ++report.LostChains;
  // A lost chain that closes on itself has no head.
  if (report.LostClusters && !report.LostChains) report.LostChains = 1;
  if (report.LostClusters)
    report.Problems.push_back(
        std::to_string(report.LostClusters) +
        (report.LostClusters == 1 ? " lost cluster in " : " lost clusters in ") +
        std::to_string(report.LostChains) + (report.LostChains == 1 ? " chain" : " chains"));
}

}  // namespace

bool CheckDisk(TDisk& disk, CheckReport& report, std::string& failure) {
  report = CheckReport{};
  OwnerTable table;
  if (!table.Build(disk, &failure)) return false;
  CompareFatCopies(disk, report);
  // Drops the first two characters, the drive letter and colon of a path like X:\DIR.
  for (const TreeFault& f : table.Faults())
    report.Problems.push_back(f.Path.substr(2) + ": " + f.Text);
  for (const auto& owner : table.Owners()) CheckOwner(disk, table, owner, report);
  CountClusters(disk, table, report);
  return true;
}
