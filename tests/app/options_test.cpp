// Command-line numbers are read strictly, each within its range: a value that would hang a
// headless run or leave the bot nothing to play is refused with a message naming the option and
// the range; values inside the range, the edges included, are taken as written.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Clears the message first, so text left by an earlier call cannot satisfy a later check. An empty
// result means the arguments were refused.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  error.clear();
  return ParseOptions(args, error);
}

TEST(Options, NumbersOutsideTheirRangeOrNotWrittenPlainlyAreRefusedNamingOptionAndRange) {
  struct Case {
    std::vector<std::string> args;
    // Matched as a part of the error text, so a row may give just its beginning where the quoted
    // value is not of interest.
    const char* message;
  };
  // Most rows sit just past a limit or use a form that a lenient number reader would take:
  // 18446744073709551616 is one more than 64 bits hold, 540x63 is one pixel short, and " 7" has a
  // leading space. The last row gives an option with no value after it.
  const Case cases[] = {
      {{"--frame-time", "nan"}, "--frame-time needs seconds from 0.0001 to 1, not 'nan'"},
      {{"--frame-time", "1e-30"}, "--frame-time needs seconds from 0.0001 to 1, not '1e-30'"},
      {{"--frame-time", "inf"}, "--frame-time needs seconds from 0.0001 to 1"},
      {{"--frame-time", "0x1p-3"}, "--frame-time needs seconds from 0.0001 to 1"},
      {{"--frame-time", "2"}, "--frame-time needs seconds from 0.0001 to 1"},
      {{"--levels", "nan"}, "--levels needs a whole number from 1 to 100000, not 'nan'"},
      {{"--levels", "inf"}, "--levels needs a whole number from 1 to 100000, not 'inf'"},
      {{"--levels", "1e10"}, "--levels needs a whole number from 1 to 100000, not '1e10'"},
      {{"--levels", "0"}, "--levels needs a whole number from 1 to 100000"},
      {{"--levels", "2.5"}, "--levels needs a whole number from 1 to 100000"},
      {{"--levels", "-3"}, "--levels needs a whole number from 1 to 100000"},
      {{"--frames", "1e15"}, "--frames needs a whole number from 1 to 10000000, not '1e15'"},
      {{"--frames", "99999999999999999999999"}, "--frames needs a whole number from 1 to 10000000"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
      {{"--seed", " 7"}, "--seed needs a whole number"},
      {{"--size", "1e10x1e10"}, "--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels"},
      {{"--size", "100000x64"}, "--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels"},
      {{"--size", "540x63"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "540.5x960"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "540"}, "--size takes WIDTHxHEIGHT"},
      {{"--levels"}, "--levels needs a value"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0] << " " << c.args.back();
    // The text is checked as well as the refusal, because a row refused for another reason would
    // otherwise pass.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.args.back() << ": " << error;
  }
}

TEST(Options, NumbersInsideTheRangeAreTakenAsWrittenEdgesIncluded) {
  std::string error;
  // Every option stands at its lower limit in a single call, except the height. The sizes are
  // crossed, 64x8192 here and 8192x64 below, so each side is read at both of its ends.
  auto low = Parse({"--frame-time", "0.0001", "--levels", "1", "--frames", "1", "--seed", "0", "--size", "64x8192"},
                   error);
  // Stops the test here on a refusal, since reading through an empty optional is undefined.
  ASSERT_TRUE(low) << error;
  // Compared with a tolerance of a few float steps, as decimal fractions such as 0.0001 have no
  // exact binary form.
  EXPECT_FLOAT_EQ(low->frameSeconds, 0.0001f);
  EXPECT_EQ(low->levels, 1);
  EXPECT_EQ(low->frames, 1u);
  EXPECT_EQ(low->seed, 0u);
  EXPECT_EQ(low->width, 64);
  EXPECT_EQ(low->height, 8192);
  auto high = Parse({"--frame-time", "1", "--levels", "100000", "--frames", "10000000", "--seed",
                     "18446744073709551615", "--size", "8192x64"},
                    error);
  ASSERT_TRUE(high) << error;
  EXPECT_FLOAT_EQ(high->frameSeconds, 1.0f);
  EXPECT_EQ(high->levels, 100000);
  EXPECT_EQ(high->frames, 10000000u);
  // This is 2^64 - 1. A double has 53 bits of precision and would round it to 2^64, so the exact
  // match shows that no digit is lost on the way.
  EXPECT_EQ(high->seed, 18446744073709551615u);
  EXPECT_EQ(high->width, 8192);
  // An exponent is accepted for seconds when the value is in range: 1.6e-2 is read as 0.016.
  auto usual = Parse({"--frame-time", "1.6e-2", "--size", "540x960"}, error);
  ASSERT_TRUE(usual) << error;
  EXPECT_FLOAT_EQ(usual->frameSeconds, 0.016f);
}

}  // namespace
