// TTextEditor: the text-editing view of the system. One fixed buffer with a
// gap at the cursor; lines end at CR (a following LF belongs to the end, and
// CR LF is one step for the cursor); tabs to the next multiple of 8; moves and
// selects by characters, words, lines and pages; a block clipboard shared by
// every editor; find and replace. The file editor window, the memo fields of
// the database forms and other editing fields are built on it.
//
// Positions and lengths are 32-bit, so that the file editor holds files of
// up to 16 MB; memo fields keep their 16-bit stored form (memo.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/stream/stream.h"
#include "platform/views/controls.h"
#include "platform/views/view.h"
#include "services/commands.h"
#include "services/streamtypes.h"

// Editor flags (EditorFlags).
enum : uint16_t {
  efCaseSensitive = 0x0001,
  efWholeWordsOnly = 0x0002,
  efPromptOnReplace = 0x0004,
  efReplaceAll = 0x0008,
  efDoReplace = 0x0010,
  efBackupFiles = 0x0100,
};

// Codes of the editor-dialog function.
enum : int {
  edOutOfMemory = 0,
  edFind = 11,
  edSearchFailed = 12,
  edReplace = 13,
  edReplacePrompt = 14,
};

constexpr std::size_t MaxFindText = 80;

// What the Find dialog (code 11) edits.
struct TFindDialogRec {
  std::string Find;  // at most MaxFindText
  uint16_t Options = 0;
};
// What the Replace dialog (code 13) edits.
struct TReplaceDialogRec {
  std::string Find;
  std::string Replace;
  uint16_t Options = 0;
};

// The editor-dialog function the application supplies: a code, its argument
// (nothing, a TFindDialogRec*, a TReplaceDialogRec*, or a tv::TPoint* with
// the cursor's place on the screen); returns a command code. The default
// answers cmCancel to everything.
using TEditorDialog = std::function<uint16_t(int code, void* info)>;
extern TEditorDialog EditorDialog;

// Shared by every editor for the whole run.
extern std::string FindStr;     // at most MaxFindText
extern std::string ReplaceStr;  // at most MaxFindText
extern uint16_t EditorFlags;    // efBackupFiles | efPromptOnReplace at start

// The clipboard: a block from the reserve-protected allocator.
std::string_view ClipboardText();
void EmptyClipboard();

// A word character: 0-9, A-Z, the underscore, a-z.
bool IsWordChar(uint8_t c);

class TLineIndicator;

class TTextEditor : public tv::TView, public tv::TStreamable {
 public:
  // The buffer comes from the reserve-protected allocator; when refused the
  // editor-dialog function hears edOutOfMemory, BufSize becomes 0 and the
  // editor is invalid.
  TTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
              TLineIndicator* indicator, uint32_t bufSize);
  // Frees the buffer and empties the shared clipboard.
  ~TTextEditor() override;

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void ChangeBounds(const tv::TRect& bounds) override;
  tv::TPalette GetPalette() const override;
  bool Valid(uint16_t command) override;

  // The text has been placed at the end of the buffer (its last `length`
  // bytes): cursor, selection and scrolling to 0, lines counted, modified
  // cleared, redrawn.
  void SetText(uint32_t length);
  // Replaces the selection by the bytes; false (after edOutOfMemory) when the
  // result would not fit.
  bool InsertText(const char* text, uint32_t count, bool selectText = false);
  void SelectAll();
  // Sets the selection; the cursor goes to its end (or start with atStart).
  void SetSelect(uint32_t newStart, uint32_t newEnd, bool curStart);
  // The cursor to p: select mode bits smExtend / smDouble as the movements use.
  void SetCurPtr(uint32_t p, uint8_t selectMode);
  bool Search(const std::string& findStr, uint16_t opts);
  void Find();
  void Replace();
  void DoSearchReplace();
  bool ClipCopy();
  void ClipCut();
  void ClipPaste();
  void DeleteSelect();
  // The lock that gathers redraws; Unlock carries them out at depth 0.
  void Lock();
  void Unlock();
  void TrackCursor(bool center);
  void ScrollTo(int x, int y);

  // The text, as bytes (the part before the gap, then the part after it).
  std::string Text() const;
  std::string Selection() const;
  uint8_t CharAt(uint32_t p) const { return Buffer[p < CurPtr ? p : p + GapLen]; }
  bool HasSelection() const { return SelStart != SelEnd; }
  uint32_t FreeRoom() const { return GapLen; }

  // Text navigation.
  uint32_t NextChar(uint32_t p) const;
  uint32_t PrevChar(uint32_t p) const;
  uint32_t LineStart(uint32_t p) const;
  uint32_t LineEnd(uint32_t p) const;
  uint32_t NextLine(uint32_t p) const;
  uint32_t PrevLine(uint32_t p) const;
  uint32_t NextWord(uint32_t p) const;
  uint32_t PrevWord(uint32_t p) const;
  // n lines away (negative: up), at the display column of p as far as it goes.
  uint32_t LineMove(uint32_t p, int count) const;
  // Display column of `target` on the line that starts at or before it at p.
  int CharPos(uint32_t p, uint32_t target) const;
  // The position on the line starting at p with the largest column <= col.
  uint32_t CharPtr(uint32_t p, int col) const;
  uint32_t CountLines(uint32_t from, uint32_t count) const;

  // Stream form (types 58003; 58002 adds the text): see editorstream.cpp.
  uint16_t StreamType() const override { return TextEditorType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);
  // After a loaded editor has been inserted with its siblings: takes the
  // scroll bars and indicator by their stored places in the owner.
  void ResolvePeers();

  enum : uint8_t { smExtend = 0x01, smDouble = 0x02 };
  enum : uint8_t { ufUpdate = 0x01, ufLine = 0x02, ufView = 0x04 };
  static constexpr int ColumnLimit = 256;

  // The fields, in the order the system keeps them.
  tv::TScrollBar* HScrollBar = nullptr;
  tv::TScrollBar* VScrollBar = nullptr;
  TLineIndicator* Indicator = nullptr;
  uint8_t* Buffer = nullptr;
  uint32_t BufSize = 0;
  uint32_t BufLen = 0;
  uint32_t GapLen = 0;
  uint32_t SelStart = 0;
  uint32_t SelEnd = 0;
  uint32_t CurPtr = 0;
  tv::TPoint CurPos;  // x column (tabs expanded), y line from 0
  tv::TPoint Delta;   // scroll column and line
  tv::TPoint Limit;   // column limit (256, or past it while the cursor is), line count
  int DrawLine = 0;
  uint32_t DrawPtr = 0;
  bool IsValid = false;
  bool Modified = false;
  bool Selecting = false;
  bool Overwrite = false;
  bool AutoIndent = true;
  uint8_t LockCount = 0;
  uint8_t UpdateFlags = 0;
  uint16_t KeyState = 0;

 protected:
  // A stream-loaded editor: view fields and the buffer size come later.
  struct StreamInit {};
  TTextEditor(const tv::TRect& bounds, StreamInit);
  void AllocateBuffer(uint32_t bufSize);
  void StoreEditorFields(tv::TStream& s) const;
  bool LoadEditorFields(tv::TStream& s);
  template <typename Editor>
  static Editor* LoadEditor(tv::TStream& s);
  virtual void DoUpdate();
  void Update(uint8_t flags);
  void UpdateCommands();
  void DrawLines(int y, int count, uint32_t linePtr);
  void FormatLine(tv::TCell* cells, uint32_t linePtr, int width, uint16_t colors) const;
  uint32_t GetMousePtr(tv::TPoint where);
  bool CursorVisible() const;
  void NewLine();
  void DeleteRange(uint32_t startPtr, uint32_t endPtr, bool delSelect);
  void SetBufLen(uint32_t length);
  void ToggleInsMode();
  bool ConvertKey(tv::TEvent& event);
  void TypeChar(uint8_t ch, bool centerCursor);
  // Shift held for the event being handled (extend mode).
  bool shiftHeld_ = false;
  // Stored places of the peers, until ResolvePeers.
  uint16_t peerPlaces_[3] = {0, 0, 0};
  // A stream-loaded editor holds an update lock until it is first drawn.
  bool streamLocked_ = false;
};

// The longest text a buffer of that size holds (one byte always stays free).
constexpr uint32_t MaxTextFor(uint32_t bufSize) { return bufSize == 0 ? 0 : bufSize - 1; }

// Registers the stream types 58002-58004 (once).
void RegisterEditorStreams();
