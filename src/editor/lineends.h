// The line ends of a file as the editor keeps them. The editor's own line end
// is CR LF: a file whose lines all end in LF alone (or all in CR alone) is
// held with CR LF and written back with its own ends; a file of CR LF lines,
// or one that mixes kinds, is held and written byte for byte as it came (a
// lone LF there is a character of its line, and a lone CR ends a line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TLineEnds : uint8_t { CrLf, Lf, Cr, Mixed };

TLineEnds DetectLineEnds(std::string_view fileBytes);
// Length of the editor's form, without building it.
uint64_t EditorTextLength(std::string_view fileBytes, TLineEnds ends);
// Writes the editor's form of the file into `out` (EditorTextLength bytes).
void ToEditorText(std::string_view fileBytes, TLineEnds ends, char* out);
std::string ToFileBytes(std::string_view editorText, TLineEnds ends);
