// System Info: the shell's own figures, in a window that scrolls.
#include <cstdio>
#include <cstdlib>

#include "exec/rundos.h"
#include "exec/swapexec.h"
#include "platform/dos/arena.h"
#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "services/config.h"
#include "services/helpcontexts.h"
#include "services/paths.h"
#include "services/printers.h"
#include "services/startdir.h"
#include "services/ui/broadcasts.h"
#include "services/ui/linesview.h"
#include "utilities/utilities.h"

namespace {

// Both functions are empty until SetSystemInfoSources runs; Known() gives the substitute text for
// that case.
SystemInfoSources Sources;

// The width also sets how much of a host path DriveLines shows, so the two change together.
constexpr int InfoWidth = 66, InfoHeight = 19;
constexpr int LabelWidth = 17;

// Pads the label to a fixed column, so the values line up. "Start directory" with its leading
// space takes 16 of the 17; a label of more than 16 characters would be cut.
std::string Line(const std::string& label, const std::string& value) {
  std::string l = " " + label;
  l.resize(LabelWidth, ' ');
  return l + value;
}

// Kilobytes or megabytes, as a person reads them.
std::string Size(int64_t bytes) {
  // Below 10 MB the size is rounded up to whole kilobytes, so 1 byte shows as "1 KB"; exactly 10
  // MB becomes "10.0 MB". A negative size shows as "?".
  char buf[32];
  if (bytes < 0) return "?";
  if (bytes < 10 * 1024 * 1024)
    std::snprintf(buf, sizeof buf, "%lld KB", static_cast<long long>((bytes + 1023) / 1024));
  else if (bytes < 10LL * 1024 * 1024 * 1024)
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  else
    std::snprintf(buf, sizeof buf, "%.1f GB",
                  static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
  return buf;
}

// A source that is not plugged in and one that answers with an empty string give the same
// substitute.
std::string Known(const std::function<std::string()>& source, const char* unknown) {
  if (!source) return unknown;
  std::string s = source();
  return s.empty() ? unknown : s;
}

void DriveLines(std::vector<std::string>& out) {
  out.push_back(Line("Drives", ""));
  for (char letter : dos::MappedDrives()) {
    const dos::Drive* d = dos::FindDrive(letter);
    if (!d) continue;
    // The three words have six characters each, "image " by its space, so the host names start in
    // one column.
    const char* kind = d->Kind == dos::DriveKind::Folder  ? "folder"
                       : d->Kind == dos::DriveKind::Image ? "image "
                                                          : "device";
    std::string line = "   " + std::string(1, letter) + ":  " + kind + "  ";
    std::string space;
    // A negative figure means that the size is not known; the drive is then listed without its
    // space.
    int64_t total = dos::DiskSize(letter), free = dos::DiskFree(letter);
    if (total >= 0 && free >= 0) space = "  " + Size(free) + " free of " + Size(total);
    // What is left for the host name. "   C:  folder  " takes 15 and "  20.0 GB free of 40.0 GB"
    // takes 25, so 66 - 4 - 40 leaves 22. A longer name keeps its last 19 characters after "...",
    // since the end of a path tells more; with a room of 4 or less it stays whole.
    int room = InfoWidth - 4 - static_cast<int>(line.size() + space.size());
    std::string host = d->Host;
    if (static_cast<int>(host.size()) > room && room > 4)
      host = "..." + host.substr(host.size() - static_cast<std::size_t>(room - 3));
    out.push_back(line + host + space);
  }
}

}  // namespace

void SetSystemInfoSources(SystemInfoSources sources) { Sources = std::move(sources); }

// Gathers the figures anew on each call, so opening the window again can bring it up to date.
std::vector<std::string> SystemInfoLines() {
  std::vector<std::string> out;
  out.push_back(Line("Version", Known(Sources.Version, "Tavora")));
  out.push_back(Line("User", Known(Sources.User, "(no log-in)")));
  out.push_back(Line("Start directory", StartDir));
  out.push_back(Line("Home directory", HomeDir));
  // Tells whether the file exists now, not whether the settings in use came from it.
  out.push_back(Line("Configuration", FileExists(dos::JoinPath(StartDir, ConfigFileName))
                                          ? dos::JoinPath(StartDir, ConfigFileName)
                                          : std::string("built-in defaults (no TAV.CFG)")));

  std::string screen =
      std::to_string(tv::Screen().Columns()) + " x " + std::to_string(tv::Screen().Rows());
  tv::TScreenBackend* device = tv::Screen().Backend();
  // Without a backend to ask, the screen counts as one with colours.
  screen += device && !device->Colours() ? ", no colours" : ", colours";
  if (const char* term = std::getenv("TERM")) screen += std::string(" (") + term + ")";
  out.push_back(Line("Screen", screen));

  dos::Arena& arena = dos::Arena::Instance();
  out.push_back(Line("Memory", Size(static_cast<int64_t>(arena.UsedSize())) + " used, " +
                                   Size(static_cast<int64_t>(arena.MemAvail())) + " free of " +
                                   Size(static_cast<int64_t>(arena.Capacity()))));
  out.push_back(Line("Swap mode", ConfigRecord.Option(optSwapMode)
                                      ? "on, swap file " + SwapFilePath()
                                      : std::string("off: programs run after the shell ends")));
  // Stays "none" without pages, whatever the option says. A page counts 16384 bytes, so 64 pages
  // show as "1024 KB".
  std::string ems = "none";
  if (EmsStandInPages > 0)
    ems = Size(static_cast<int64_t>(EmsStandInPages) * 16384) +
          (UseEmsSwap ? ", used for swapping" : ", not used (option off)");
  out.push_back(Line("EMS", ems));

  // The port is stored from 0, so 0 is shown as LPT1.
  int port = ConfigRecord.PrinterPort();
  std::string target = PrinterTargetText(port);
  out.push_back(Line("Printer", "LPT" + std::to_string(port + 1) + ": " +
                                    (target.empty() ? std::string("not set") : target)));
  out.push_back(
      Line("Drive list", ConfigRecord.DriveList() + "   floppies " + ConfigRecord.FloppyList()));
  // What the user last left the shell for (Environment's activity options).
  if (!ConfigRecord.LastActivity().empty())
    out.push_back(Line("Last activity", ConfigRecord.LastActivity()));
  DriveLines(out);
  return out;
}

namespace {

class TSystemInfoWindow : public TSystemWindow {
 public:
  explicit TSystemInfoWindow(const tv::TRect& bounds) : TSystemWindow(bounds, "System Info", 0, 0) {
    HelpCtx = hcSystemInfo;
    tv::TRect inner = GetExtent();
    // Leaves the window's frame free around the text.
    inner.Grow(-1, -1);
    Text = new TLinesView(inner, SystemInfoLines());
    Insert(Text);
    Text->Select();
  }
  TLinesView* Text;
};

}  // namespace

void OpenSystemInfo() {
  if (!tv::DeskTop || !tv::Application) return;
  for (tv::TWindow* w : WindowCensus())
    if (auto* info = dynamic_cast<TSystemInfoWindow*>(w)) {
      // A window that is already open gets fresh lines and the focus instead of a second one
      // beside it.
      info->Text->SetLines(SystemInfoLines());
      info->Select();
      return;
    }
  tv::TPoint desk = tv::DeskTop->Size;
  // A small desktop shrinks the window, so the centring below gives no negative corner. On 80 by
  // 23 it is 66 by 19 at column 7, row 2.
  int w = std::min(InfoWidth, desk.x), h = std::min(InfoHeight, desk.y);
  int x = (desk.x - w) / 2, y = (desk.y - h) / 2;
  tv::Application->InsertWindow(new TSystemInfoWindow(tv::TRect(x, y, x + w, y + h)));
}
