/*
 * Expands percent forms from a list of typed arguments. FormatStr reads flags, width, precision
 * and letter in that order, gets the argument as text or number, and pads the result. An argument
 * is used up only by a form it knows, so unknown forms do not shift the ones that follow.
 */
#include "platform/views/format.h"

namespace tv {

namespace {

std::string Pad(std::string body, int width, bool left, bool zero) {
  // Width is a minimum: longer text is never cut here.
  if (width <= static_cast<int>(body.size())) return body;
  size_t fill = static_cast<size_t>(width) - body.size();
  // Left-justifying wins over zeros, which would change the value when added on the right.
  if (left) return body + std::string(fill, ' ');
  if (zero) {
    // Zeros go after the sign.
    size_t signLen = !body.empty() && body[0] == '-' ? 1 : 0;
    // For "-5" at width 4 this gives "-005"; without the split it would be "00-5".
    return body.substr(0, signLen) + std::string(fill, '0') + body.substr(signLen);
  }
  return std::string(fill, ' ') + body;
}

std::string ArgText(const TFormatArg* arg) {
  if (!arg) return {};
  if (const auto* s = std::get_if<std::string>(arg)) return *s;
  return std::to_string(std::get<long>(*arg));
}

long ArgNumber(const TFormatArg* arg) {
  if (!arg) return 0;
  if (const auto* n = std::get_if<long>(arg)) return *n;
  const std::string& s = std::get<std::string>(*arg);
  // Text asked for as a number gives its first byte, so "A" counts as 65 and an empty text as 0.
  return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

}  // namespace

std::string FormatStr(std::string_view format, const TFormatArgs& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    bool left = false, zero = false;
    // Takes leading zeros as flags, so the width starts at its first other digit: "%05d" is zero
    // padding and width 5.
    while (j < format.size() && (format[j] == '-' || format[j] == '0')) {
      if (format[j] == '-') left = true;
      if (format[j] == '0') zero = true;
      ++j;
    }
    int width = 0;
    // The bound is tested before each digit, so the width stays below 10000 and cannot overflow.
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 1000)
      width = width * 10 + (format[j++] - '0');
    int precision = -1;
    if (j < format.size() && format[j] == '.') {
      precision = 0;
      ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9' && precision < 1000)
        precision = precision * 10 + (format[j++] - '0');
    }
    if (j >= format.size()) {
      // An unfinished form is shown as it stands.
      out.append(format.substr(i));
      break;
    }
    const TFormatArg* arg = next < args.size() ? &args[next] : nullptr;
    std::string body;
    switch (format[j]) {
      case 's':
        body = ArgText(arg);
        // Precision counts bytes and only shortens.
        if (precision >= 0 && static_cast<size_t>(precision) < body.size())
          body.resize(static_cast<size_t>(precision));
        zero = false;
        break;
      case 'd': body = std::to_string(ArgNumber(arg)); break;
      case 'c':
        body = std::string(1, static_cast<char>(ArgNumber(arg)));
        zero = false;
        break;
      case 'x':
      case 'X': {
        static const char* kLower = "0123456789abcdef";
        static const char* kUpper = "0123456789ABCDEF";
        const char* digits = format[j] == 'x' ? kLower : kUpper;
        auto v = static_cast<unsigned long>(ArgNumber(arg));
        // Numbers are the machine's 16- or 32-bit words: a negative word
        // shows as its 32-bit pattern.
        v &= 0xFFFFFFFFUL;
        // Runs at least once, so that zero still gives one digit.
        do {
          body.insert(body.begin(), digits[v & 0xF]);
          v >>= 4;
        } while (v);
        break;
      }
      default:
        // Not a form of ours: copied as it stands, no argument used.
        out.append(format.substr(i, j - i + 1));
        // Jumps past the increment of next below, which leaves the argument for the following
        // form.
        i = j;
        continue;
    }
    ++next;
    out += Pad(std::move(body), width, left, zero);
    i = j;
  }
  return out;
}

}  // namespace tv
