// The database window: one record at a time in an entry form, in view,
// add, edit or form-only mode, with its Edit-data menu, the order and
// record count on the bottom frame line, and the checks before a record is
// left (required fields, unique keys, a record changed meanwhile, the save
// question). Construction takes a kind (its form and title); opening the
// database is a second step, so that a form-only window is the same window
// without a database.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "database/database.h"
#include "database/ui/entryform.h"
#include "platform/views/menu.h"
#include "services/ui/broadcasts.h"

class TFrameLineText;

class DatabaseWindow : public TSystemWindow, private LockWaitHooks {
 public:
  enum : std::uint8_t { mdView = 0, mdAdd = 1, mdEdit = 2, mdFormOnly = 3 };

  // bounds and interior in desktop and window cells; the form is built from
  // the kind's form table. A failed allocation leaves Constructed false.
  DatabaseWindow(const tv::TRect& bounds, const tv::TRect& interior, std::string baseTitle,
                 const DatabaseKind& kind, std::uint8_t callerByte, std::uint16_t helpCtx);
  ~DatabaseWindow() override;

  // Opens the kind's files in startDir and shows the first record; false
  // (after the error box) when they cannot be opened.
  bool OpenDatabase(const std::string& startDir);
  bool IsOpen() const { return Db.IsOpen(); }

  void SetMode(std::uint8_t mode);
  // The form shows CurrentRecord; the status line and the title follow.
  void ShowRecord();
  // CurrentRecord := the form's data.
  void TakeForm();
  std::string StatusLineText() const;

  bool Valid(std::uint16_t command) override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  bool HasFileOpen(const std::string& fullPath) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
  // The data record is the record (the dialogs' date and time).
  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;

  std::string BaseTitle;
  std::uint16_t Kind = 0;
  Database Db;
  std::uint8_t Mode = mdView;
  std::uint8_t CallerByte = 0;
  EntryForm* Form = nullptr;
  tv::TGroup* Interior = nullptr;
  TFrameLineText* StatusText = nullptr;
  bool Constructed = false;

 private:
  void ShowWait(bool shown) override;
  bool AskRetry(std::uint16_t code) override;
  void Pause(int milliseconds) override;

  void UpdateCommands();
  void InstallMenu();
  bool Save();
  bool Changed() const;
  void ShowElapsed();
  void ReportFailure();
  void Move(std::uint16_t command);
  void Delete();
  void Edit();
  std::vector<std::uint8_t> addStart_;  // the new record as add mode began
  tv::TWindow* wait_ = nullptr;
};

// The window's Edit-data menu for the kind, through the permission filter.
tv::TMenuItem* EditDataMenu(const DatabaseKind& kind);
// A window for the kind, sized to its form and centred on the desktop (not
// inserted, no database open).
DatabaseWindow* NewDatabaseWindow(const DatabaseKind& kind);
