// DOS names, wildcard matching and date-time packing.
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "base/ansi.h"
#include "dos/fs.h"

namespace w16::dos {

std::string PathText(const Path& p) {
  std::string s;
  s += (char)('A' + p.drive);
  s += ":\\";
  for (size_t i = 0; i < p.parts.size(); ++i) {
    if (i) s += '\\';
    s += p.parts[i];
  }
  return s;
}

unsigned char UpperChar(unsigned char c) { return (unsigned char)DosUpperChar((char)c); }

std::string Upper(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = (char)UpperChar((unsigned char)c);
  return r;
}

namespace {

constexpr std::array<bool, 256> MakeForbidden() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  t[0x7F] = true;
  for (const char* p = " \"*+,/:;<=>?[\\]|."; *p; ++p) t[(unsigned char)*p] = true;
  return t;
}

// The characters no part of an 8.3 name may hold (a table: every name
// listed or looked up is checked).
constexpr std::array<bool, 256> kForbidden = MakeForbidden();

bool ForbiddenChar(unsigned char c) { return kForbidden[c]; }

}  // namespace

bool IsValid83(const std::string& name) {
  size_t dot = name.find('.');
  size_t baseLen = dot == std::string::npos ? name.size() : dot;
  size_t extLen = dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (baseLen == 0 || baseLen > 8 || extLen > 3) return false;
  if (dot != std::string::npos && extLen == 0) return false;  // "NAME." is not a stored name
  for (size_t i = 0; i < name.size(); ++i)
    if (i != dot && ForbiddenChar((unsigned char)name[i])) return false;
  return true;
}

std::string Make83(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.size() > 8) base.resize(8);
  if (ext.size() > 3) ext.resize(3);
  std::string r = Upper(ext.empty() ? base : base + "." + ext);
  return IsValid83(r) ? r : std::string();
}

std::string FcbForm(const std::string& name) {
  std::string out(11, ' ');
  size_t dot = name.find('.');
  if (name == "." || name == "..") dot = std::string::npos;
  auto fill = [&](const std::string& part, size_t at, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) out[at + j] = '?';
        return;
      }
      out[at + i] = (char)UpperChar((unsigned char)part[i]);
    }
  };
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string::npos) fill(name.substr(dot + 1), 8, 3);
  return out;
}

bool MatchPattern(const std::string& pattern, const std::string& name) {
  std::string p = FcbForm(pattern), n = FcbForm(name);
  for (size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

namespace {

// The local time zone is read from the host once, and again when TZ changes
// or, for a zone file replaced under a running program, at most once a
// second: mktime reads the zone's file again on every call, a stat per
// converted date-time.
void KeepZoneCurrent() {
  static std::mutex lock;
  static bool read = false;
  static bool hasTz = false;
  static std::string tz;
  static int64_t readAt;
  std::lock_guard<std::mutex> hold(lock);
  const char* env = std::getenv("TZ");
  // A coarse clock does for a second's interval and costs less than the
  // precise one, as every date-time converted asks.
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  int64_t at = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
  bool sameTz = env ? hasTz && tz == env : !hasTz;
  if (read && sameTz && at - readAt < 1000000000) return;
  tzset();
  read = true;
  hasTz = env != nullptr;
  tz = env ? env : "";
  readAt = at;
}

}  // namespace

void HostTimeToDos(int64_t t, uint16_t& date, uint16_t& time) {
  KeepZoneCurrent();
  time_t tt = (time_t)t;
  struct tm tm {};
  if (!localtime_r(&tt, &tm) || tm.tm_year + 1900 < 1980) {
    date = 0;
    time = 0;
    return;
  }
  if (tm.tm_year + 1900 > 2107) {
    date = PackDate(2107, 12, 31);
    time = PackTime(23, 59, 58);
    return;
  }
  date = PackDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  time = PackTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

int64_t DosTimeToHost(uint16_t date, uint16_t time) {
  // Fields out of range (month 0, hour 25, ...) are brought to the nearest
  // valid value, so every 16-bit pair sets some definite time.
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  struct tm tm {};
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = clamp((date >> 5) & 15, 1, 12) - 1;
  tm.tm_mday = clamp(date & 31, 1, 31);
  tm.tm_hour = clamp(time >> 11, 0, 23);
  tm.tm_min = clamp((time >> 5) & 63, 0, 59);
  tm.tm_sec = clamp((time & 31) * 2, 0, 58);
  // The fields as universal time, less the zone's offset at that moment;
  // when the offset there differs (the fields lie across a change of
  // daylight saving time from their universal reading), the offset of the
  // result is taken. This is mktime's answer without its zone file read.
  KeepZoneCurrent();
  time_t asUtc = timegm(&tm);
  struct tm local {};
  if (!localtime_r(&asUtc, &local)) return (int64_t)asUtc;
  time_t t = asUtc - local.tm_gmtoff;
  if (localtime_r(&t, &local) && asUtc - local.tm_gmtoff != t) t = asUtc - local.tm_gmtoff;
  return (int64_t)t;
}

}  // namespace w16::dos
