/*
 * Converts between tick counts, calendar fields, Unix instants and round-trip text. Calendar
 * fields go through DaysFromCivil to a day count and from there to ticks since 0001-01-01, while
 * CivilFromDays takes the way back for Year, Month and Day. Conversions that involve local time
 * ask the C library for the zone offset at an instant. The factories check their input so that
 * ticks stay within 0 to MAX_TICKS; the plain divisions and remainders used throughout rely on
 * ticks not being negative.
 */
#include "game/save/date_time.h"

#include <ctime>

namespace {

constexpr std::int64_t TICKS_PER_DAY = 86400 * DateTime::TICKS_PER_SECOND;
// Days and seconds from 0001-01-01 to the Unix epoch.
constexpr std::int64_t DAYS_TO_UNIX_EPOCH = 719162;
constexpr std::int64_t SECONDS_TO_UNIX_EPOCH = DAYS_TO_UNIX_EPOCH * 86400;

struct Civil {
  std::int64_t year;
  int month, day;
};

// Proleptic Gregorian calendar, days counted from 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // shifted year.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted first to round down: y =
  // -1 gives era -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the shifted year, with 1 March as 0. 1 January gives (153 * 10 + 2) / 5 = 306, the days
  // from March to December.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4 and doe 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On the last day of an era, doe
  // 146096 becomes 145999 and gives year 399; without the last term it would be 146000 and give
  // 400, one past the era.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of DaysFromCivil, with March as 0: doy 306 gives 1532 / 153 = 10,
  // which is January, and day 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The month must be 1 to 12, as it indexes the table; FromParts tests that before calling.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Seconds since 1970 of the wall-clock fields of `ticks`, read as if they were UTC.
std::int64_t WallUnixSeconds(std::int64_t ticks) { return ticks / DateTime::TICKS_PER_SECOND - SECONDS_TO_UNIX_EPOCH; }

// Local UTC offset in seconds at an instant.
long OffsetAt(std::int64_t unixSeconds) {
  const std::time_t tt = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // When the zone lookup fails the time is treated as UTC.
  if (!localtime_r(&tt, &local)) return 0;
  return local.tm_gmtoff;
}

// The instant (Unix seconds) that local wall-clock fields name: the offset is looked up again at
// the first guess, which settles it on either side of a daylight-saving change. (mktime would do,
// but it reads the time zone again on every call, allocating each time the game saves.)
std::int64_t LocalToUnix(const DateTime& t) {
  const std::int64_t wall = WallUnixSeconds(t.ticks());
  // If the offset goes from +1 to +2 hours at 01:00 UTC, wall time 01:30 first gets +2 and a guess
  // of 23:30 the day before. There the offset is still +1, so the result is 00:30 UTC.
  const std::int64_t guess = wall - OffsetAt(wall);
  return wall - OffsetAt(guess);
}

void Put2(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

// The value counts only when this returns true: a bad character leaves it partly built, and a text
// that is too short leaves it untouched.
bool Digits(std::string_view s, std::size_t at, std::size_t count, int& value) {
  if (at + count > s.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  if (fractionTicks < 0 || fractionTicks >= TICKS_PER_SECOND) return {};
  // Moves the day count to start at 0001-01-01, for which DaysFromCivil gives -719162 and the sum
  // is 0.
  const std::int64_t days = DaysFromCivil(year, month, day) + DAYS_TO_UNIX_EPOCH;
  const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime(secs * TICKS_PER_SECOND + fractionTicks, kind);
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > MAX_TICKS) return {};
  return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::LocalFromUnix(std::int64_t unixSeconds, std::int64_t subTicks) {
  // Beyond a few hundred thousand years the zone rules mean nothing, and the sums could overflow.
  constexpr std::int64_t LIMIT = 400000LL * 366 * 86400;
  if (unixSeconds < -LIMIT || unixSeconds > LIMIT) return {};
  const std::int64_t wall = unixSeconds + OffsetAt(unixSeconds) + SECONDS_TO_UNIX_EPOCH;
  // The last whole second of 9999 is allowed, because with subTicks of at most 9999999 the sum
  // ends exactly at MAX_TICKS.
  if (wall < 0 || wall > MAX_TICKS / TICKS_PER_SECOND) return {};
  return DateTime(wall * TICKS_PER_SECOND + subTicks, DateTimeKind::Local);
}

DateTime DateTime::LocalFromTimePoint(std::chrono::system_clock::time_point instant) {
  const auto since = instant.time_since_epoch();
  // Rounds down, not toward zero, so the fraction is not negative before 1970: -0.25 s becomes
  // second -1 plus 7500000 ticks.
  const auto secs = std::chrono::floor<std::chrono::seconds>(since);
  const auto sub = std::chrono::duration_cast<Ticks>(since - secs).count();
  if (auto local = LocalFromUnix(secs.count(), sub)) return *local;
  return DateTime(secs.count() < 0 ? 0 : MAX_TICKS, DateTimeKind::Local);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  using Clock = std::chrono::system_clock;
  std::int64_t unixSecs = kind_ == DateTimeKind::Utc ? WallUnixSeconds(ticks_) : LocalToUnix(*this);
  // The clock spans a few centuries around 1970; the calendar's ends are clamped to its ends.
  const std::int64_t lo =
      std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch()).count() + 1;
  const std::int64_t hi =
      std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch()).count() - 1;
  // The margin of a second at each end leaves room for the fraction added below.
  if (unixSecs <= lo) return Clock::time_point::min();
  if (unixSecs >= hi) return Clock::time_point::max();
  return Clock::time_point(
      std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(unixSecs) + Ticks(FractionTicks())));
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(ticks_ / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH).year); }
int DateTime::Month() const { return CivilFromDays(ticks_ / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH).day; }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TICKS_PER_DAY, kind_); }

std::string DateTime::ToRoundTripString() const {
  std::string out;
  out.reserve(33);
  AppendRoundTrip(out);
  return out;
}

void DateTime::AppendRoundTrip(std::string& out) const {
  const int y = Year();
  Put2(out, y / 100);
  Put2(out, y % 100);
  out += '-';
  Put2(out, Month());
  out += '-';
  Put2(out, Day());
  out += 'T';
  Put2(out, Hour());
  out += ':';
  Put2(out, Minute());
  out += ':';
  Put2(out, Second());
  if (std::int64_t f = FractionTicks(); f != 0) {
    char digits[8] = "0000000";
    for (int i = 6; i >= 0; --i, f /= 10) digits[i] = static_cast<char>('0' + f % 10);
    // The fraction is not zero, so some digit stops the trimming: 2500000 ticks print as ".25".
    int n = 7;
    while (digits[n - 1] == '0') --n;
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  }
  if (kind_ == DateTimeKind::Utc) {
    out += 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    const long offset = OffsetAt(LocalToUnix(*this)) / 60;
    // The sign is written apart because Put2 needs a non-negative number: -210 minutes become
    // "-03:30".
    out += offset < 0 ? '-' : '+';
    const long a = offset < 0 ? -offset : offset;
    Put2(out, static_cast<int>(a / 60));
    out += ':';
    Put2(out, static_cast<int>(a % 60));
  }
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view s) {
  int y, mo, d, h, mi, se;
  // The length test comes before the first direct index, since string_view does not check its
  // bounds; Digits checks its own.
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
      s[16] != ':' || !Digits(s, 17, 2, se))
    return {};
  std::size_t at = 19;
  std::int64_t fraction = 0;
  if (at < s.size() && s[at] == '.') {
    ++at;
    int n = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && n < 7) fraction = fraction * 10 + (s[at++] - '0'), ++n;
    if (n == 0) return {};
    // Scales a short fraction to ticks: ".25" reads as 25 and five more steps make 2500000. An
    // eighth digit is left unread and is then refused as a bad suffix.
    for (; n < 7; ++n) fraction *= 10;
  }
  auto wall = FromParts(y, mo, d, h, mi, se, fraction);
  if (!wall) return {};
  if (at == s.size()) return wall;

  long offset = 0;
  if (s[at] == 'Z' && at + 1 == s.size()) {
    offset = 0;
  } else if ((s[at] == '+' || s[at] == '-') && s.size() == at + 6 && s[at + 3] == ':') {
    int oh, om;
    if (!Digits(s, at + 1, 2, oh) || !Digits(s, at + 4, 2, om) || oh > 14 || om > 59) return {};
    offset = (oh * 60L + om) * 60L * (s[at] == '-' ? -1 : 1);
  } else {
    return {};
  }
  // Subtracting the offset gives the instant, so 12:00+02:00 is 10:00 UTC, which is then put into
  // local fields. The fraction goes separately because WallUnixSeconds drops it.
  return LocalFromUnix(WallUnixSeconds(wall->ticks_) - offset, fraction);
}
