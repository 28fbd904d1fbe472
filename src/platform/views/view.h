// TView: a rectangle of the screen that draws itself and handles events.
// Coordinates are relative to the owner's origin. A view writes only the
// cells that no view in front of it covers and that lie inside its owners.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/event.h"
#include "platform/screen/geometry.h"
#include "platform/screen/screen.h"
#include "platform/views/commands.h"
#include "platform/views/palette.h"

namespace tv {

class TGroup;

// A line of cells a view builds before it writes it.
class TDrawBuffer {
 public:
  static constexpr int MaxWidth = MaxScreenColumns;
  void MoveChar(int indent, uint8_t ch, uint8_t attr, int count);
  // Writes the bytes of str; attr 0 keeps the cells' attributes.
  void MoveStr(int indent, std::string_view str, uint8_t attr);
  // A string with ~hot~ parts: the text between tildes gets the second
  // byte of attrs, the rest the low byte. Returns the cells written.
  int MoveCStr(int indent, std::string_view str, uint16_t attrs);
  void PutAttribute(int indent, uint8_t attr);
  void PutChar(int indent, uint8_t ch);
  TCell cells[MaxWidth];
};

// The length of a ~hot~ string without its tildes.
int CStrLen(std::string_view str);
// The hot letter of a ~x~ string (0 when none).
char HotKey(std::string_view str);

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Drawing.
  virtual void Draw();
  void DrawView();  // draws when exposed and sends the screen on the next update
  bool Exposed() const;
  void WriteBuf(int x, int y, int w, int h, const TCell* cells);
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);
  void WriteChar(int x, int y, uint8_t ch, uint8_t color, int count);  // color = palette index
  void WriteStr(int x, int y, std::string_view str, uint8_t color);    // color = palette index
  virtual TPalette GetPalette() const;
  // The attribute of palette entry `color`, mapped through the owners.
  uint8_t GetColor(uint8_t color) const;
  // Two entries at once: low byte and high byte of `colorPair`.
  uint16_t GetColor(uint16_t colorPair) const;
  void ShowCursor();
  void HideCursor();
  void BlockCursor();
  void NormalCursor();
  void SetCursor(int x, int y);
  void DrawCursor();

  // Events.
  virtual void HandleEvent(TEvent& event);
  void ClearEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  bool EventAvail();
  // Takes the next mouse event of a drag loop; false when the button went up.
  bool MouseEvent(TEvent& event, uint16_t mask);
  TPoint MakeLocal(TPoint global) const;
  TPoint MakeGlobal(TPoint local) const;
  bool MouseInView(TPoint global) const;
  bool ContainsMouse(const TEvent& event) const;
  virtual bool Valid(uint16_t command);
  virtual void EndModal(uint16_t command);
  virtual uint16_t Execute();  // a view alone ends at once with cmCancel

  // State.
  virtual void SetState(uint16_t state, bool enable);
  bool GetState(uint16_t state) const { return (State & state) == state; }
  void Select();
  void Show();
  void Hide();
  bool Focus();  // selects the view and its owners; false when refused
  virtual uint16_t GetHelpCtx();
  virtual void Awaken() {}

  // Geometry.
  TRect GetBounds() const;
  TRect GetExtent() const;  // (0,0)-(Size)
  void Locate(TRect bounds);
  virtual void ChangeBounds(const TRect& bounds);
  virtual void CalcBounds(TRect& bounds, TPoint delta);
  virtual void SizeLimits(TPoint& min, TPoint& max);
  void GrowTo(int x, int y);
  void MoveTo(int x, int y);
  // The mouse or keyboard move/resize loop (mode: dmDragMove / dmDragGrow).
  void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

  // Data record exchange with dialogs.
  virtual size_t DataSize();
  virtual void GetData(void* rec);
  virtual void SetData(const void* rec);

  // Z order in the owner.
  void MakeFirst();
  void PutInFrontOf(TView* target);  // nullptr: to the back
  TView* TopView();                  // the modal view this one runs under

  // Commands (the application's enabled set).
  static bool CommandEnabled(uint16_t command);
  static void EnableCommand(uint16_t command);
  static void DisableCommand(uint16_t command);

  TGroup* Owner = nullptr;
  TPoint Origin;
  TPoint Size;
  TPoint Cursor;
  uint8_t GrowMode = 0;
  uint8_t DragMode = dmLimitLoY;
  uint16_t HelpCtx = hcNoContext;
  uint16_t State = sfVisible;
  uint16_t Options = 0;
  uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

 protected:
  void DrawHide(TView* lastView);
  void DrawShow(TView* lastView);
};

// Sends a message to `receiver`; returns the view that cleared the event
// (for a broadcast: the one that answered), or nullptr.
TView* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

}  // namespace tv
