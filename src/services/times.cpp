/*
 * Converts a time of day between seconds in a double and text for the 12- or 24-hour clock, as
 * ClockMode chooses. Text goes through ParseTime into TimeParts and TimeToSeconds adds those up;
 * SecondsToTime splits a number and hands the parts to FormatTime. BlankValue and the empty time
 * text stand for each other, so a blank stays distinct from midnight, which is 0.
 */
#include "services/times.h"

#include <cmath>

#include "services/datetext.h"

namespace {
constexpr const char* EmptyTime12 = "  :  :  am";
}

std::string EmptyTimeText(const DateStyle& style) {
  return style.ClockMode == 0 ? std::string(EmptyTime12) : std::string(EmptyTime12, 8);
}

std::string FormatTime(int hour, int minute, int second, const DateStyle& style) {
  bool pm = false;
  if (style.ClockMode == 0) {
    // pm is taken before the hour is reduced: 13 gives 1 and pm, 12 stays 12 and pm, 0 becomes 12
    // and am.
    pm = hour > 11;
    if (hour > 12) hour -= 12;
    if (hour == 0) hour = 12;
  }
  std::string text =
      BlankPadded(hour, 2) + ":" + ZeroPadded(minute, 2) + ":" + ZeroPadded(second, 2);
  if (style.ClockMode == 0) text += pm ? "pm" : "am";
  return text;
}

TimeParts ParseTime(const std::string& text, const DateStyle& style) {
  std::string squeezed = SqueezeDateText(text);
  bool pm = false;
  std::string s;
  for (char c : squeezed) {
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == 'p') pm = true;
    if (lower != 'a' && lower != 'p' && lower != 'm') s += c;
  }
  TimeParts parts;
  std::size_t colon = s.find(':');
  parts.Hour = ReadDateNumber(s.substr(0, colon));
  if (style.ClockMode == 0) {
    // 12 counts as 0 before pm adds its 12 hours, so 12am gives 0 and 12pm gives 12.
    if (parts.Hour > 11) parts.Hour = 0;
    if (pm) parts.Hour += 12;
  }
  std::string rest = colon == std::string::npos ? std::string() : s.substr(colon + 1);
  // Supplies the missing seconds: "5:30" leaves "30", which becomes "30:00". An hour alone leaves
  // ":00", so minute and second are both 0.
  if (rest.find(':') == std::string::npos) rest += ":00";
  colon = rest.find(':');
  parts.Minute = ReadDateNumber(rest.substr(0, colon));
  parts.Second = ReadDateNumber(rest.substr(colon + 1));
  return parts;
}

double TimeToSeconds(const std::string& text, const DateStyle& style) {
  if (style.ClockMode != 0 && text.compare(0, 8, EmptyTime12, 8) == 0) return BlankValue;
  // The empty text, also as a wider field pads it: no digits, only the
  // colons and, in 12-hour mode, "am".
  std::string squeezed;
  for (char c : text) {
    if (c != ' ') squeezed += c;
  }
  // Tested before parsing, since ParseTime would turn a blank into 0, which is midnight.
  if (squeezed.empty() || squeezed == "::" || (style.ClockMode == 0 && squeezed == "::am"))
    return BlankValue;
  TimeParts p = ParseTime(text, style);
  return p.Second + p.Minute * 60.0 + p.Hour * 3600.0;
}

std::string SecondsToTime(double seconds, const DateStyle& style) {
  // Beyond a few days' worth the value is no time a record holds; the clamp
  // only keeps the whole-number steps below in range.
  if (IsBlankValue(seconds) || !std::isfinite(seconds) || std::fabs(seconds) > 1.0e8) {
    return EmptyTimeText(style);
  }
  // Each step takes off the larger units first: 47103 gives 13 hours, then 303 seconds left give 5
  // minutes and 3 seconds.
  double h = std::trunc(seconds / 3600);
  double m = std::trunc((seconds - h * 3600) / 60);
  double s = std::trunc(seconds - h * 3600 - m * 60);
  return FormatTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), style);
}
