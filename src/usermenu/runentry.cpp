// TAVCPROG.BAT as the run preparation writes it, each line ending in CR LF:
//
//  line                 when
//  @ECHO OFF            always
//  D:                   the entry's folder names a drive
//  CD "D:\FOLDER"       the entry's folder is more than a drive (quoted)
//  <Command>            always: a DOS command as the entry holds it (its
//                       %NAME% expands as in the DOS window), a line for
//                       the host shell with each % doubled, so the batch
//                       file hands it over exactly as written
//  C:                   StartDir's drive
//  CD "C:\START"        back to StartDir (quoted)
#include "usermenu/runentry.h"

#include "platform/base/ascii.h"
#include "platform/dos/batch.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"

namespace {
bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

void ChangeTo(std::string& out, const std::string& dir) {
  if (dir.empty()) return;
  if (HasDrive(dir)) out += dir.substr(0, 2) + "\r\n";
  if (!HasDrive(dir) || dir.size() > 2) out += "CD " + dos::BatchQuote(dir) + "\r\n";
}

std::string BatchLineFor(const std::string& command) {
  if (dos::IsDosCommandLine(command)) return command;
  std::string out;
  for (char c : command) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string Trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

std::string RunBatchText(const MenuItem& item, const std::string& startDir) {
  std::string out = "@ECHO OFF\r\n";
  ChangeTo(out, Trimmed(item.StartDir));
  out += BatchLineFor(item.Command) + "\r\n";
  ChangeTo(out, startDir);
  return out;
}

std::string MenuOfCommand(const std::string& command) {
  std::string word = Trimmed(command);
  if (word.find_first_of(" \t") != std::string::npos || word.size() <= 4) return "";
  std::string ext = base::UpperCase(word.substr(word.size() - 4));
  std::string name = dos::NameOf(word);
  if (ext != ".MNU" || name.size() <= 4 || name.size() > 12) return "";
  return base::UpperCase(name.substr(0, name.size() - 4));
}

uint16_t PrepareRun(const MenuItem& item, const std::string& startDir, bool checkPassword,
                    const PasswordCheck& check, std::string& buffer, std::string& error) {
  const std::string batch = dos::JoinPath(startDir, RestartBatchName);
  error.clear();
  if (Trimmed(item.Command).empty()) return cmNothingToRun;
  const std::string menu = MenuOfCommand(item.Command);
  // A line break in the folder would end the CD line and start a command.
  for (char c : item.StartDir + startDir)
    if (static_cast<unsigned char>(c) < 0x20) {
      error = "Invalid directory name";
      return cmNothingToRun;
    }
  if (checkPassword && !item.Password.empty() && !(check && check(item.Password))) {
    // A batch left by an earlier run must not be run by the launcher instead.
    if (dos::IsFile(batch)) dos::DeleteFile(batch);
    return cmNothingToRun;
  }
  if (!menu.empty()) {
    // Another menu: nothing runs, the menu opens in place of this one.
    buffer = menu;
    return cmUserMenuOpen;
  }
  const std::string text = RunBatchText(item, startDir);
  if (int e = SaveWholeFile(batch, text.data(), text.size())) {
    error = "Unable to write " + batch + ": " + dos::DosErrorReport(e);
    if (dos::IsFile(batch)) dos::DeleteFile(batch);
    return cmNothingToRun;
  }
  buffer = batch;
  return cmRunRestart;
}
