#pragma once
// Times of day as the screens show them ("12:05:03am", " 1:00:00pm", or
// "13:00:00" with the 24-hour clock) and as records store them: seconds since
// midnight in a real.
#include <string>

#include "services/dates.h"

struct TimeParts {
  int Hour = 0, Minute = 0, Second = 0;
};

// The empty time text of the style: "  :  :  am", or its first 8 characters.
std::string EmptyTimeText(const DateStyle& style);

std::string FormatTime(int hour, int minute, int second, const DateStyle& style);
// Blanks are removed; "p" (or "P") anywhere means pm. A text without ":" is
// the hour alone ("1pm" is 13:00:00). Numbers that cannot be read give 0.
TimeParts ParseTime(const std::string& text, const DateStyle& style);

// The empty time text gives BlankValue, also with other blanks (a wider
// field's padding) or none; in 24-hour mode so does any text starting with
// "  :  :  ".
double TimeToSeconds(const std::string& text, const DateStyle& style);
// BlankValue gives the empty time text.
std::string SecondsToTime(double seconds, const DateStyle& style);

inline std::string FormatTime(int hour, int minute, int second) {
  return FormatTime(hour, minute, second, ConfiguredDateStyle());
}
inline TimeParts ParseTime(const std::string& text) {
  return ParseTime(text, ConfiguredDateStyle());
}
inline double TimeToSeconds(const std::string& text) {
  return TimeToSeconds(text, ConfiguredDateStyle());
}
inline std::string SecondsToTime(double seconds) {
  return SecondsToTime(seconds, ConfiguredDateStyle());
}
