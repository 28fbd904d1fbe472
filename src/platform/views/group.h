// TGroup: a view made of subviews, front to back. It keeps a current
// (selected) subview and routes events in three phases: views with
// ofPreProcess, then the current one, then views with ofPostProcess
// (keyboard and command events); mouse events go to the front-most view
// under the mouse; broadcasts to all. ExecView runs a view modally; modal
// runs nest.
#pragma once
#include <functional>
#include <vector>

#include "platform/views/view.h"

namespace tv {

enum class TSelectMode { Normal, Enter, Leave };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;  // frees every subview

  void Insert(TView* view);                       // in front
  void InsertBefore(TView* view, TView* target);  // target nullptr: at the back
  void Remove(TView* view);                       // without freeing it
  // Removes and frees the view; a view may destroy itself (or its window)
  // from inside its own HandleEvent: the freeing waits until the event is done.
  void Destroy(TView* view);

  const std::vector<TView*>& Subviews() const { return subviews_; }  // front first
  TView* First() const { return subviews_.empty() ? nullptr : subviews_.front(); }
  TView* FirstThat(const std::function<bool(TView*)>& test) const;
  void ForEach(const std::function<void(TView*)>& action) const;  // front to back
  int IndexOf(const TView* view) const;                           // -1 when not a subview
  // The place of a subview in insertion order, from 1 (how stored views name
  // their peers); 0 when it is none. AtPlace is the way back (nullptr for 0
  // or past the end).
  uint16_t PlaceOf(const TView* view) const;
  TView* AtPlace(uint16_t place) const;

  TView* Current = nullptr;
  void SetCurrent(TView* view, TSelectMode mode);
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);

  uint16_t ExecView(TView* view);  // runs view modally; returns its end command
  uint16_t Execute() override;
  void EndModal(uint16_t command) override;
  virtual void EventError(TEvent& event);

  void Draw() override;
  void Redraw();
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  bool Valid(uint16_t command) override;
  uint16_t GetHelpCtx() override;
  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  void Awaken() override;

  uint8_t Phase = 0;  // 0 focused, 1 pre-process, 2 post-process
  enum : uint8_t { phFocused = 0, phPreProcess = 1, phPostProcess = 2 };
  uint16_t EndState = 0;

 private:
  friend class TView;
  std::vector<TView*> subviews_;
};

}  // namespace tv
