// The system's message box and the small reporting routines built on it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/views/format.h"
#include "services/msgboxflags.h"

namespace tv {
class TStream;
}  // namespace tv

// The message of a box is a format fixed in the program; text from outside
// (a file name, a path) can only be one of its arguments, never the format.
struct MsgFormat {
  consteval MsgFormat(const char* text) : Text(text) {}
  const char* Text;
};

// Shows the box modally and returns the command that ended it: 10 (OK or
// Retry), 11 (Cancel, Esc, close icon), 12 (Yes), 13 (No). Beeps when the
// Options bit 0002h is set.
uint16_t MsgBox(MsgFormat format, const tv::TFormatArgs& args, uint16_t flags);
uint16_t MsgBox(MsgFormat format, uint16_t flags);

// The box's geometry for a desktop of the given size, in desktop cells.
struct MsgBoxLayout {
  int BoxX = 0, BoxY = 0;
  static constexpr int Width = 40, Height = 9;
  int ButtonCount = 0;
  int ButtonX[5] = {};  // columns inside the box, in button order
  uint16_t ButtonFlag[5] = {};
  static constexpr int ButtonY = Height - 3;
};
MsgBoxLayout LayoutMsgBox(int desktopWidth, int desktopHeight, uint16_t flags);

// The fixed tables: title of flags bits 0-1, and per button bit its text and
// the command it ends the box with.
const char* MsgBoxTitle(uint16_t flags);

// The tone: 700 Hz for 100 ms (on a terminal, its bell).
void Beep();

// True (after telling the user) when a desktop window has this full path
// open (broadcast 65002).
bool FileInUse(const std::string& fullPath);

// ReadWholeFile (services/filesave.h), telling the user why it could not:
// `tooLarge` with the file's name, or the DOS error. True when the bytes are
// there.
bool ReadFileOrTell(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                    MsgFormat tooLarge);

// Writes the characters of s; on a stream error says "Stream Error", makes
// the stream usable again and returns false.
bool StreamWriteStr(tv::TStream& stream, const std::string& s);
