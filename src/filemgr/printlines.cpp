/*
 * Turns a directory tree, a file list or one file's contents into lines of text for printing. Tree
 * lines come from the collection, and when files are wanted each directory is loaded by its path
 * while the lines are made. A file is read whole into memory first, then cut into rows of 16 bytes
 * or into text lines with their tabs spread out.
 */
#include "filemgr/printlines.h"

#include <cstdio>

#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/strings.h"

namespace {

constexpr int PageLines = 66, ColumnWidth = 80;

bool ReadWhole(const std::string& path, std::string& data, int& error) {
  int h = -1;
  if ((error = dos::FileOpen(path, dos::OpenMode::Read, h))) return false;
  char block[16384];
  for (;;) {
    std::size_t got = 0;
    // An error and a read of 0 bytes both end the loop; the return value tells them apart.
    if ((error = dos::FileRead(h, block, sizeof block, got)) || got == 0) break;
    data.append(block, got);
  }
  dos::FileClose(h);
  return error == 0;
}

std::string ExpandTabs(const std::string& line) {
  std::string out;
  for (char c : line) {
    // Tab stops lie every 8 characters of the output: after 2 characters a tab adds 6 blanks,
    // after 8 it adds 8.
    if (c == '\t')
      out += std::string(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> TreePrintLines(const TDirCollection& tree, bool files, bool expanded,
                                        const ListLook& look, bool systemFiles) {
  std::vector<std::string> lines;
  for (int i = 0; i < tree.Count(); ++i) {
    lines.push_back(tree.Line(i, false));
    if (!files) continue;
    TFileCollection list;
    LoadFileCollection(list, tree.Path(i), "*.*", systemFiles);
    // Files stand two blanks per level plus four: 4 below a root line, 8 below a directory of
    // level 2.
    std::string indent(static_cast<std::size_t>(tree.At(i).Level) * 2 + 4, ' ');
    for (const TFileEntry& e : list.Items)
      lines.push_back(indent + (expanded ? EntryLine(e, false, look).substr(2) : e.Name.Str()));
  }
  return lines;
}

std::vector<std::string> FileListPrintLines(const TFileCollection& list, const std::string& dir,
                                            bool expanded, const ListLook& look) {
  std::vector<std::string> lines = {"Directory of " + dos::DirPrefix(dir), ""};
  for (const TFileEntry& e : list.Items) {
    std::string where = e.Dir ? dos::DirPrefix(list.DirOf(e, dir)) : std::string();
    lines.push_back(expanded ? EntryLine(e, false, look).substr(2) + (e.Dir ? "  " + where : "")
                             : where + e.Name.Str());
  }
  lines.push_back("");
  lines.push_back(std::to_string(list.Count()) + " files, " + std::to_string(list.TotalSize()) +
                  " bytes");
  return lines;
}

bool FilePrintLines(const std::string& path, bool hex, bool twoColumn,
                    std::vector<std::string>& lines, int& error) {
  lines.clear();
  std::string data;
  if (!ReadWhole(path, data, error)) return false;
  if (hex) {
    for (std::size_t at = 0; at < data.size(); at += 16) {
      char head[24];
      std::snprintf(head, sizeof head, "%08zX ", at);
      std::string line = head, text;
      for (std::size_t k = 0; k < 16; ++k) {
        if (at + k < data.size()) {
          auto b = static_cast<uint8_t>(data[at + k]);
          line += " " + HexByte(b);
          text += b < 0x20 ? '.' : static_cast<char>(b);
        } else {
          // A short last row gets three blanks for each missing byte, so its characters stay in
          // their column: 5 bytes leave 11 x 3 = 33 blanks.
          line += "   ";
        }
      }
      lines.push_back(line + "  " + text);
    }
    return true;
  }
  std::vector<std::string> text;
  for (const std::string& l : SplitLines(data)) text.push_back(ExpandTabs(l));
  if (!twoColumn) {
    lines = std::move(text);
    return true;
  }
  // Each page: the first 66 lines on the left, the next 66 on the right.
  for (std::size_t page = 0; page < text.size(); page += 2 * PageLines) {
    for (int row = 0; row < PageLines && page + static_cast<std::size_t>(row) < text.size();
         ++row) {
      std::string left = CutTo(text[page + static_cast<std::size_t>(row)], ColumnWidth);
      std::size_t r = page + PageLines + static_cast<std::size_t>(row);
      std::string right = r < text.size() ? CutTo(text[r], ColumnWidth) : std::string();
      lines.push_back(right.empty() ? left : PadRight(left, ColumnWidth) + "  " + right);
    }
    // A form feed goes between pages only: 132 lines give none, 133 give one.
    if (page + 2 * PageLines < text.size()) lines.push_back("\f");
  }
  return true;
}
