// TAV.SES in StartDir: the session of a user who left for a run without
// swapping, for the start of the program that follows it. It holds who and
// which project, and the Timelog record waiting for the run's end; never the
// permission words (those are read from TAVUSERS again) nor a password.
//
// | offset | size | field                                              |
// |--------|------|----------------------------------------------------|
// | 0      | 4    | "TSES"                                             |
// | 4      | 9    | UserId, string[8]                                  |
// | 13     | 11   | ProjectId, string[10]                              |
// | 24     | 4    | RecNo of the pending Timelog record, 0 for none    |
// | 28     | 6    | its start date, a real (day number)                |
// | 34     | 6    | its start time, a real (seconds since midnight)    |
#include <array>
#include <cstring>

#include "platform/base/littleendian.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"
#include "services/real6.h"
#include "services/startdir.h"
#include "session/session.h"

namespace {

constexpr std::size_t ofsSignature = 0, ofsUserId = 4, ofsProjectId = 13, ofsRecNo = 24,
                      ofsStartDay = 28, ofsStartTime = 34, SessionFileSize = 40;
constexpr std::size_t roomUserId = 8, roomProjectId = 10;
static_assert(ofsUserId == ofsSignature + 4);
static_assert(ofsProjectId == ofsUserId + 1 + roomUserId);
static_assert(ofsRecNo == ofsProjectId + 1 + roomProjectId);
static_assert(ofsStartDay == ofsRecNo + 4);
static_assert(ofsStartTime == ofsStartDay + RealSize);
static_assert(SessionFileSize == ofsStartTime + RealSize);
constexpr std::string_view Signature = "TSES";

void PutStr(std::uint8_t* at, std::size_t room, const std::string& s) {
  const std::size_t n = std::min(s.size(), room);
  at[0] = static_cast<std::uint8_t>(n);
  std::memcpy(at + 1, s.data(), n);
}

std::string GetStr(const std::uint8_t* at, std::size_t room) {
  return std::string(reinterpret_cast<const char*>(at) + 1, std::min<std::size_t>(at[0], room));
}

std::string PathIn(const std::string& startDir) { return dos::JoinPath(startDir, SessionFileName); }

}  // namespace

std::string EncodeSessionFile(const Session& session) {
  std::array<std::uint8_t, SessionFileSize> b{};
  std::memcpy(b.data() + ofsSignature, Signature.data(), Signature.size());
  PutStr(b.data() + ofsUserId, roomUserId, session.UserId);
  PutStr(b.data() + ofsProjectId, roomProjectId, session.ProjectId);
  if (session.Pending) {
    base::PutLong(b.data() + ofsRecNo, static_cast<std::uint32_t>(session.Pending->RecNo));
    RealToBytes(session.Pending->StartDay, b.data() + ofsStartDay);
    RealToBytes(session.Pending->StartTime, b.data() + ofsStartTime);
  }
  return std::string(b.begin(), b.end());
}

bool DecodeSessionFile(std::string_view bytes, Session& session) {
  if (bytes.size() != SessionFileSize || bytes.substr(0, 4) != Signature) return false;
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  Session read;
  read.UserId = GetStr(b + ofsUserId, roomUserId);
  read.ProjectId = GetStr(b + ofsProjectId, roomProjectId);
  if (const std::int32_t recNo = base::GetLongInt(b + ofsRecNo); recNo > 0)
    read.Pending =
        Session::Run{recNo, RealFromBytes(b + ofsStartDay), RealFromBytes(b + ofsStartTime)};
  if (read.UserId.empty()) return false;
  session = read;
  return true;
}

int SaveSessionFile(const std::string& startDir, const Session& session) {
  const std::string bytes = EncodeSessionFile(session);
  return SaveWholeFile(PathIn(startDir), bytes.data(), bytes.size());
}

bool LoadSessionFile(const std::string& startDir, Session& session) {
  int handle = -1;
  if (dos::FileOpen(PathIn(startDir), dos::OpenMode::Read, handle) != dos::deOk) return false;
  // One byte more than the file has, to tell a longer file.
  std::array<char, SessionFileSize + 1> b{};
  std::size_t done = 0;
  const int err = dos::FileRead(handle, b.data(), b.size(), done);
  dos::FileClose(handle);
  return !err && DecodeSessionFile(std::string_view(b.data(), done), session);
}

void RemoveSessionFile(const std::string& startDir) {
  if (dos::IsFile(PathIn(startDir))) dos::DeleteFile(PathIn(startDir));
}
