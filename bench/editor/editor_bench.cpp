// The editor on a 60 KB file of CR LF lines: loading it (line ends found and
// the text placed), a full redraw of an 80x25 window, replace-all of the
// common word "the" with whole words, beside `sed -i` doing the same to the
// same file (the counter vs_sed is our time divided by sed's, measured in
// the same run); and one keystroke in the middle of a nearly full buffer,
// from the key event to the cells sent to the screen.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/lineends.h"
#include "platform/screen/headless.h"
#include "platform/views/program.h"
#include "platform/views/window.h"

extern char** environ;

namespace {

std::string SampleText() {
  const char* words[] = {"the",  "The",  "theory", "other",   "editor", "buffer", "of",   "a",
                         "line", "then", "bathe",  "the_end", "window", "file",   "text", "and"};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < 60 * 1024) {
    int n = 3 + static_cast<int>(random() % 10);
    for (int i = 0; i < n; ++i) text += std::string(i ? " " : "") + words[random() % 16];
    text += "\r\n";
  }
  return text;
}

const std::string& Sample() {
  static const std::string text = SampleText();
  return text;
}

std::unique_ptr<TTextEditor> Loaded(const std::string& bytes, uint32_t room) {
  TLineEnds ends = DetectLineEnds(bytes);
  const auto length = static_cast<uint32_t>(EditorTextLength(bytes, ends));
  auto e = std::make_unique<TTextEditor>(tv::TRect(1, 1, 79, 23), nullptr, nullptr, nullptr,
                                         length + room);
  ToEditorText(bytes, ends, reinterpret_cast<char*>(e->Buffer) + e->BufSize - length);
  e->SetText(length);
  return e;
}

void ReplaceAllThe(TTextEditor& e) {
  EditorDialog = [](int code, void* info) -> uint16_t {
    if (code == edReplace) {
      auto* rec = static_cast<TReplaceDialogRec*>(info);
      rec->Find = "the";
      rec->Replace = "THE";
      rec->Options = efReplaceAll | efWholeWordsOnly | efCaseSensitive;
    }
    return tv::cmOK;
  };
  tv::TEvent replace = tv::CommandEvent(cmReplace);
  e.HandleEvent(replace);
}

// One `sed -i` over the file, in seconds (the median of a few runs).
double SedSeconds() {
  static double seconds = [] {
    char name[] = "/tmp/tav-bench-sed-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
      std::ofstream(name, std::ios::binary) << Sample();
      char* argv[] = {const_cast<char*>("sed"), const_cast<char*>("-i"),
                      const_cast<char*>("s/\\bthe\\b/THE/g"), name, nullptr};
      auto start = std::chrono::steady_clock::now();
      pid_t pid;
      if (posix_spawnp(&pid, "sed", nullptr, nullptr, argv, environ) != 0) return 0.0;
      int status;
      waitpid(pid, &status, 0);
      times.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    unlink(name);
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
  }();
  return seconds;
}

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    auto e = Loaded(Sample(), 64 << 10);
    benchmark::DoNotOptimize(e->Limit.y);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sample().size()));
}
BENCHMARK(BM_Load);

void BM_ReplaceAllVsSed(benchmark::State& state) {
  const double sed = SedSeconds();
  double ours = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = Loaded(Sample(), 64 << 10);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    ReplaceAllThe(*e);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(e->BufLen);
  }
  state.counters["sed_us"] = sed * 1e6;
  if (sed > 0) state.counters["vs_sed"] = ours / static_cast<double>(state.iterations()) / sed;
}
BENCHMARK(BM_ReplaceAllVsSed)->Unit(benchmark::kMicrosecond);

struct BenchApp : tv::TApplication {
  BenchApp() { InitScreen(); }
};

// A window on the headless screen holding the editor.
struct OnScreen {
  OnScreen() : headless(tv::UseHeadless()) {
    app = std::make_unique<BenchApp>();
    window = new tv::TWindow(tv::DeskTop->GetExtent(), "Edit", tv::wnNoNumber);
    editor = Loaded(Sample(), 200).release();
    window->Insert(editor);
    tv::DeskTop->Insert(window);
    editor->Select();
  }
  tv::THeadless& headless;
  std::unique_ptr<BenchApp> app;
  tv::TWindow* window;
  TTextEditor* editor;
};

void BM_FullRedraw(benchmark::State& state) {
  OnScreen s;
  tv::TEvent middle = tv::CommandEvent(cmPageDown);
  for (int i = 0; i < 40; ++i) s.editor->HandleEvent(middle);
  for (auto _ : state) {
    s.editor->DrawView();
    tv::Screen().Invalidate();
    tv::Screen().Update();
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeInAFullBuffer(benchmark::State& state) {
  OnScreen s;
  tv::TEvent middle = tv::CommandEvent(cmPageDown);
  for (int i = 0; i < 40; ++i) s.editor->HandleEvent(middle);
  tv::TEvent end = tv::CommandEvent(cmLineEnd);
  s.editor->HandleEvent(end);
  state.counters["free_bytes"] = s.editor->FreeRoom();
  for (auto _ : state) {
    tv::TEvent key;
    key.what = tv::evKeyDown;
    key.keyDown.keyCode = 0x1E61;  // 'a'
    s.editor->HandleEvent(key);
    tv::Screen().Update();
    tv::TEvent back;
    back.what = tv::evKeyDown;
    back.keyDown.keyCode = tv::kbBack;
    s.editor->HandleEvent(back);
    tv::Screen().Update();
  }
  state.SetLabel("a typed and taken back");
}
BENCHMARK(BM_KeystrokeInAFullBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
