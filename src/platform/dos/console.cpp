/*
 * Reads one key by putting a terminal into raw mode and restoring its saved settings afterwards.
 */
#include "platform/dos/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace dos {

char ReadKey() {
  const int fd = 0;
  termios old{};
  const bool tty = ::tcgetattr(fd, &old) == 0;
  if (tty) {
    termios raw = old;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
  }
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c == 0) {}
  if (tty) {
    char more;
    pollfd p{fd, POLLIN, 0};
    bool sequence = false;
    while (::poll(&p, 1, 30) > 0 && ::read(fd, &more, 1) == 1) sequence = true;
    // ESC [ A leaves two bytes to drain, so c becomes 0; Esc alone, silent for 30 ms, stays 0x1b.
    if (c == 0x1b && sequence) c = 0;
    ::tcsetattr(fd, TCSANOW, &old);
  }
  return c;
}

}  // namespace dos
