#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a DateTime's wall-clock fields are relative to.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time of day in steps of 100 ns, years 1 to 9999, with its kind. Local
// times are kept as local wall-clock fields, so they read back the same in the same zone.
class DateTime {
 public:
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  static constexpr std::int64_t TICKS_PER_SECOND = 10000000;
  static constexpr std::int64_t MAX_TICKS = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;  // 0001-01-01 00:00:00, no kind
  // Out-of-range parts give nullopt.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                           std::int64_t fractionTicks = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // The local wall-clock time of an instant.
  static DateTime LocalFromTimePoint(std::chrono::system_clock::time_point instant);
  // The instant; local and unspecified times are read in the local zone, as the game clock means them.
  std::chrono::system_clock::time_point ToTimePoint() const;

  std::int64_t ticks() const { return ticks_; }
  DateTimeKind kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / (3600 * TICKS_PER_SECOND) % 24); }
  int Minute() const { return static_cast<int>(ticks_ / (60 * TICKS_PER_SECOND) % 60); }
  int Second() const { return static_cast<int>(ticks_ / TICKS_PER_SECOND % 60); }
  std::int64_t FractionTicks() const { return ticks_ % TICKS_PER_SECOND; }
  // Midnight of the same day, same kind.
  DateTime Date() const;

  // Wall-clock difference; kinds are not converted.
  Ticks operator-(const DateTime& other) const { return Ticks(ticks_ - other.ticks_); }
  bool operator==(const DateTime& other) const = default;

  // "yyyy-MM-ddTHH:mm:ss[.fffffff]" and, by kind, "+hh:mm" (local), "Z" (UTC) or nothing.
  std::string ToRoundTripString() const;
  // Appends that text; it is at most 33 characters.
  void AppendRoundTrip(std::string& out) const;
  // The reverse; a time with an offset or "Z" comes back as local time. nullopt when malformed.
  static std::optional<DateTime> ParseRoundTrip(std::string_view text);

 private:
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
  static std::optional<DateTime> LocalFromUnix(std::int64_t unixSeconds, std::int64_t subTicks);
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};
