/*
 * Checks how DateTime is written as text, read back and turned into an instant on the system
 * clock. The results depend on the process's time zone, so each test first pins one with a
 * ZoneGuard. Tables of literal dates drive most checks, and the C library's mktime serves as the
 * reference around summer-time changes.
 */
#include "game/save/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "tests/game/save/save_fixture.h"

namespace {

using savetest::ZoneGuard;

// The last argument of FromParts before the kind counts ten-millionths of a second: 1 is written
// as .0000001 and 1230000 as .123, while a zero fraction drops the point as well.
TEST(SaveDate, WritesFieldsFractionWithoutTrailingZerosAndTheKind) {
  ZoneGuard zone(savetest::TEST_ZONE);
  struct Case {
    DateTime date;
    const char* text;
  } cases[] = {
      {DateTime(), "0001-01-01T00:00:00"},
      {*DateTime::FromParts(2024, 3, 5, 10, 0, 0), "2024-03-05T10:00:00"},
      {*DateTime::FromParts(2024, 3, 5, 10, 0, 0, 1), "2024-03-05T10:00:00.0000001"},
      {*DateTime::FromParts(2024, 3, 5, 10, 0, 0, 1230000), "2024-03-05T10:00:00.123"},
      {*DateTime::FromParts(2024, 2, 29, 23, 59, 59, 9999999, DateTimeKind::Local),
       "2024-02-29T23:59:59.9999999+03:00"},
      {*DateTime::FromParts(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.ToRoundTripString(), c.text);
    // A refused text falls back to the default date, which differs from the expected one in every
    // row but the first, so a refusal shows up as a mismatch there.
    EXPECT_EQ(DateTime::ParseRoundTrip(c.text).value_or(DateTime()), c.date) << c.text;
  }
  // Kept out of the table because it does not read back as itself: a text ending in Z parses to
  // local time, here 10:00 at UTC+3.
  EXPECT_EQ(DateTime::FromParts(2024, 3, 5, 7, 0, 0, 0, DateTimeKind::Utc)->ToRoundTripString(),
            "2024-03-05T07:00:00Z");
  // Read back in this zone, the last UTC second of the calendar has no local time.
  EXPECT_FALSE(DateTime::ParseRoundTrip("9999-12-31T23:59:59Z"));
  // Zone strings of this form count hours west of Greenwich as positive, so +4:30 here is written
  // as -04:30 in the text.
  ZoneGuard west("TSW+4:30");
  EXPECT_EQ(DateTime::FromParts(2024, 7, 1, 8, 0, 0, 0, DateTimeKind::Local)->ToRoundTripString(),
            "2024-07-01T08:00:00-04:30");
}

TEST(SaveDate, OffsetTimesReadAsLocalTimeOthersUnchanged) {
  ZoneGuard zone(savetest::TEST_ZONE);  // UTC+3
  // Offsets can move the day either way. 22:30 at -01:00 is 23:30 UTC and so 02:30 on the 6th
  // here; 01:15 at +05:45 is 19:30 UTC on the 4th and so 22:30 that day.
  struct Case {
    const char* text;
    int day, hour, minute;
    DateTimeKind kind;
  } cases[] = {
      {"2024-03-05T10:00:00", 5, 10, 0, DateTimeKind::Unspecified},
      {"2024-03-05T10:00:00+03:00", 5, 10, 0, DateTimeKind::Local},
      {"2024-03-05T10:00:00Z", 5, 13, 0, DateTimeKind::Local},
      {"2024-03-05T22:30:00-01:00", 6, 2, 30, DateTimeKind::Local},
      {"2024-03-05T01:15:00+05:45", 4, 22, 30, DateTimeKind::Local},
  };
  for (const auto& c : cases) {
    auto d = DateTime::ParseRoundTrip(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->Day(), c.day) << c.text;
    EXPECT_EQ(d->Hour(), c.hour) << c.text;
    EXPECT_EQ(d->Minute(), c.minute) << c.text;
    EXPECT_EQ(d->kind(), c.kind) << c.text;
  }
}

TEST(SaveDate, MalformedTextsAreRefused) {
  ZoneGuard zone("UTC0");
  // Some of these are well formed but out of range: 2023 has no 29 February, eight fraction digits
  // are one too many, and midnight of year 1 at +01:00 would fall before the calendar starts.
  for (const char* bad :
       {"", "2024-03-05", "2024-03-05 10:00:00", "2024-3-05T10:00:00", "2024-13-01T00:00:00", "2023-02-29T00:00:00",
        "2024-03-05T24:00:00", "2024-03-05T10:60:00", "0000-01-01T00:00:00", "2024-03-05T10:00:00.",
        "2024-03-05T10:00:00.12345678", "2024-03-05T10:00:00+3:00", "2024-03-05T10:00:00+15:00", "2024-03-05T10:00:00z",
        "2024-03-05T10:00:00Z0", "0001-01-01T00:00:00+01:00", "+2024-03-05T10:00:00"})
    EXPECT_FALSE(DateTime::ParseRoundTrip(bad)) << bad;
}

TEST(SaveDate, LocalTimeOfAnInstantFollowsTheZone) {
  ZoneGuard zone(savetest::TEST_ZONE);
  const DateTime local = *DateTime::FromParts(2024, 3, 5, 12, 0, 0, 0, DateTimeKind::Local);
  const auto instant = local.ToTimePoint();
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(instant.time_since_epoch()).count(),
            1709629200);  // 2024-03-05T09:00:00Z
  EXPECT_EQ(DateTime::LocalFromTimePoint(instant), local);
  // Thirteen hours later it is 01:00 on the 6th here but still 22:00 on the 5th in UTC, so the day
  // shows that the zone was applied.
  EXPECT_EQ(DateTime::LocalFromTimePoint(instant + std::chrono::hours(13)).Day(), 6);
  EXPECT_EQ(local.Date().Hour(), 0);
  EXPECT_EQ((local - local.Date()).count(), 12LL * 3600 * DateTime::TICKS_PER_SECOND);
}

}  // namespace

namespace {

// Local wall-clock times across a summer-time zone's changes read as the C library's mktime reads
// them; in the skipped and the repeated hour either neighbouring reading is accepted.
TEST(SaveDate, LocalTimesAcrossSummerTimeChangesNameTheInstantTheCLibraryNames) {
  // In 2024 this rule skips 02:00 to 03:00 on 31 March and repeats that hour on 27 October. The
  // rows at 01:59 and 03:00 sit just outside it and must match exactly; the two at 02:30 sit
  // inside.
  ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    int month, day, hour, minute;
    bool exact;
  };
  for (const Case& c : {Case{1, 15, 12, 0, true}, Case{7, 1, 12, 0, true}, Case{3, 31, 1, 59, true},
                        Case{3, 31, 3, 0, true}, Case{10, 27, 1, 59, true}, Case{10, 27, 3, 0, true},
                        Case{3, 31, 2, 30, false}, Case{10, 27, 2, 30, false}}) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    // A negative value makes mktime work out from the zone whether summer time applies; zero would
    // force standard time on the July row.
    tm.tm_isdst = -1;
    const long long expected = std::mktime(&tm);
    // Built from the table row and not from tm, because mktime may rewrite the fields it is given.
    const DateTime local = *DateTime::FromParts(2024, c.month, c.day, c.hour, c.minute, 0, 0, DateTimeKind::Local);
    const long long got =
        std::chrono::duration_cast<std::chrono::seconds>(local.ToTimePoint().time_since_epoch()).count();
    if (c.exact)
      EXPECT_EQ(got, expected) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    else
      EXPECT_LE(std::llabs(got - expected), 3600) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
}

}  // namespace
