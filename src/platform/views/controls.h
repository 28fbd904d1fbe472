// Dialog controls: buttons, static texts, labels, input lines, scroll bars,
// list viewers and boxes, check boxes and radio buttons, history lists.
#pragma once
#include <string>
#include <vector>

#include "platform/views/view.h"

namespace tv {

// A button two rows high (the second row is its shadow). ~x~ is its hot
// letter (Alt+x, or x alone when the focus is not on an input line); Enter
// or space when focused, the mouse, and Enter anywhere in the dialog for the
// default button press it. Pressing sends its command to the dialog (or
// broadcasts it with bfBroadcast).
class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
  virtual void Press();
  void MakeDefault(bool enable);
  std::string Title;
  uint16_t Command;
  uint8_t Flags;
  bool AmDefault;
};

// Wrapped text: words wrap at the width; a line that starts with 03h is
// centred; 0Dh or '\n' breaks the line.
class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string text);
  void Draw() override;
  TPalette GetPalette() const override;
  virtual std::string GetText();
  std::string Text;
};

// The lines a static text of this width shows (exposed for tests).
std::vector<std::string> WrapStaticText(const std::string& text, int width);

// A label for a control: its hot letter and a click focus the control.
class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string text, TView* link);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  TView* Link;
  bool Light = false;
};

// One line of text input up to MaxLen characters, scrolled when wider than
// the view. Keys: arrows, Home, End, Backspace, Del, Ins (overwrite),
// Shift+arrows/Home/End select, Ctrl+Y clears; typing replaces a selection.
// The data record is the text as a length byte plus MaxLen bytes.
class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int maxLen);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  void SelectAll(bool enable);
  void SetText(std::string text);  // cut to MaxLen, cursor at the end
  std::string Data;
  int MaxLen;
  int CurPos = 0, FirstPos = 0, SelStart = 0, SelEnd = 0;
  // Shown as this character instead of the text (0: the text itself).
  char Mask = 0;
};

// An input line for passwords: the real characters are never drawn.
class TPasswordLine : public TInputLine {
 public:
  TPasswordLine(const TRect& bounds, int maxLen, char mask = '*');
};

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);  // vertical when 1 column wide
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  virtual void ScrollDraw();  // tells the owner cmScrollBarChanged
  virtual int ScrollStep(int part);
  void SetParams(int value, int min, int max, int pageStep, int arStep);
  void SetRange(int min, int max);
  void SetStep(int pageStep, int arStep);
  void SetValue(int value);
  int Value = 0, Min = 0, Max = 0, PgStep = 1, ArStep = 1;
};

// Items in columns, one focused; the focused item is drawn in the focus
// colour, selected items in the selected colour. Space or a double click
// broadcasts cmListItemSelected.
class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
  void ChangeBounds(const TRect& bounds) override;
  virtual void FocusItem(int item);
  virtual std::string GetText(int item, int maxLen);
  virtual bool IsSelected(int item);
  virtual void SelectItem(int item);
  void SetRange(int range);
  void FocusItemNum(int item);
  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;
  int NumCols;
  int TopItem = 0, Focused = 0, Range = 0;
};

// A list viewer over its own vector of strings. Data record: a pointer to
// a vector of strings (copied in by SetData) and the focused index.
class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
  std::string GetText(int item, int maxLen) override;
  virtual void NewList(std::vector<std::string> items);
  struct TListBoxRec {
    const std::vector<std::string>* items;
    int selection;
  };
  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  std::vector<std::string> Items;
};

// A column of items with a mark each. Data record: a 16-bit word of bits
// (check boxes) or the index of the chosen item (radio buttons).
class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> items);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  virtual bool Mark(int item) = 0;
  virtual void Press(int item) = 0;
  virtual void MovedTo(int item) { (void)item; }
  uint16_t Value = 0;
  int Sel = 0;
  std::vector<std::string> Items;

 protected:
  void DrawBox(const char* icon, char marker);
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) override;
  void Press(int item) override;
};

// The cursor of radio buttons is their choice, however Value was set.
class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  bool Mark(int item) override;
  void Press(int item) override;
  void MovedTo(int item) override;
};

// The ↓ icon beside an input line: opens a list of the texts entered
// before under the same history id; choosing one puts it into the line.
class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, uint16_t historyId);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  TInputLine* Link;
  uint16_t HistoryId;
};

// The texts remembered for a history id, newest first.
void HistoryAdd(uint16_t id, const std::string& text);
std::vector<std::string> HistoryList(uint16_t id);
void HistoryClear();

}  // namespace tv
