#include "platform/dos/env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/base/ascii.h"
#include "platform/dos/paths.h"

namespace dos {

namespace {

// Empty fields are dropped, so "a::b" gives two entries and an empty string none.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t end = s.find(sep, pos);
    if (end == std::string_view::npos) end = s.size();
    if (end > pos) out.emplace_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

bool IsExecutable(const std::string& p) {
  struct stat st {};
  return !p.empty() && p[0] == '/' && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::string GetEnv(std::string_view name) {
  std::string key = base::UpperCase(name);
  if (key == "PATH") {
    const char* host = std::getenv("PATH");
    std::string out;
    for (const std::string& dir : Split(host ? host : "", ':'))
      if (auto d = ToDos(dir)) {
        if (!out.empty()) out += ';';
        out += *d;
      }
    return out;
  }
  const char* v = std::getenv(key.c_str());
  // The name as given is the second try, which finds host variables spelled in lower case.
  if (!v) v = std::getenv(std::string(name).c_str());
  return v ? v : "";
}

void SetEnv(std::string_view name, std::string_view value) {
  std::string key = base::UpperCase(name);
  std::string v(value);
  if (key == "PATH") {
    // DOS sees only the mapped folders; host folders outside them stay on the
    // host PATH behind the new entries so that host tools keep working.
    std::string host;
    for (const std::string& dir : Split(value, ';'))
      if (auto h = ToHost(dir)) {
        if (!host.empty()) host += ':';
        host += *h;
      }
    const char* old = std::getenv("PATH");
    for (const std::string& dir : Split(old ? old : "", ':'))
      if (!ToDos(dir)) {
        if (!host.empty()) host += ':';
        host += dir;
      }
    v = host;
  }
  if (v.empty())
    ::unsetenv(key.c_str());
  else
    ::setenv(key.c_str(), v.c_str(), 1);
}

std::string HostTempPattern(std::string_view stem) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + std::string(stem) + "XXXXXX";
}

std::string ComSpecHost() {
  if (const char* c = std::getenv("COMSPEC"); c && *c) {
    std::string value = c;
    if (IsExecutable(value)) return value;
    if (value.size() > 1 && value[1] == ':')
      if (auto h = ToHost(value); h && IsExecutable(*h)) return *h;
  }
  if (const char* s = std::getenv("SHELL"); s && IsExecutable(s)) return s;
  return "/bin/sh";
}

}  // namespace dos
