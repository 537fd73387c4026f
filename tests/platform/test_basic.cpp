/*
 * Checks the platform layer's conversions of numbers and text: rounding, narrowing to 16 bits,
 * numbers to text and back, character widths, degrees and Shift-JIS. Most tests run small tables
 * of inputs against exact expected results. The overflow count is state that outlives a call, so
 * its test compares it with a reading taken just before.
 */
#include <gtest/gtest.h>

#include "platform/basic.h"
#include "platform/sjis.h"

using namespace platform;

// A tie goes to the even neighbour on both sides of zero: 2.5 gives 2 but 3.5 gives 4, where
// std::round would give 3 and 4.
TEST(Rounding, HalvesGoToEven) {
  const struct {
    double in;
    long long out;
  } cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {-3.5, -4}, {0.5, 0},
               {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {7.0, 7}};
  for (const auto &c : cases)
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// Rounds toward minus infinity, unlike a C++ cast: -2.1 gives -3, not -2.
TEST(Rounding, IntRoundsDown) {
  EXPECT_EQ(Int(2.9), 2);
  EXPECT_EQ(Int(-2.1), -3);
  EXPECT_EQ(Int(-3.0), -3);
}

// The range is judged after rounding, so 32767.4 still fits while 32767.6 yields no value.
TEST(Rounding, SixteenBitConversionIsChecked) {
  EXPECT_EQ(ToInt16(32767.4), 32767);
  EXPECT_EQ(ToInt16(-32768.0), -32768);
  EXPECT_FALSE(ToInt16(32767.6).has_value());
  EXPECT_FALSE(ToInt16(-40000).has_value());
  const int before = Int16Overflows();
  // The checked form returns the limit instead of an empty result and adds one to the count.
  EXPECT_EQ(ToInt16Checked(1e9), 32767);
  EXPECT_EQ(Int16Overflows(), before + 1);
}

// The leading blank holds the place of the minus sign, and a zero before the point is dropped.
TEST(NumberText, LeadingBlankAndShortestForm) {
  const struct {
    double in;
    const char *out;
  } cases[] = {{3, " 3"}, {-3, "-3"},      {0.5, " .5"},  {-0.5, "-.5"},
               {0, " 0"}, {1.25, " 1.25"}, {100, " 100"}, {-12.75, "-12.75"}};
  for (const auto &c : cases)
    EXPECT_EQ(NumText(c.in), QString::fromLatin1(c.out)) << c.in;
  EXPECT_EQ(NumText(42), QStringLiteral(" 42"));
  EXPECT_EQ(NumText(-7), QStringLiteral("-7"));
}

// 0.1f widened to double is 0.100000001490116, so printing a single with a double's fifteen digits
// would show the stray tail.
TEST(NumberText, SinglePrecisionShowsSevenDigits) {
  EXPECT_EQ(NumTextSingle(1.0f / 3.0f), QStringLiteral(" .3333333"));
  EXPECT_EQ(NumTextSingle(0.1f), QStringLiteral(" .1"));
  EXPECT_EQ(NumText(1.0 / 3.0), QStringLiteral(" .333333333333333"));
}

// The one reader of a typed or listed number: the print-size box, the shape dialogs, the
// animation fields and the pattern list all read through it.
TEST(NumberText, ValReadsTheNumberATextStartsWith) {
  // An exponent without digits is dropped, so "5e" is 5. Four hexadecimal digits wrap as 16 bits,
  // making FFFF -1, while 10000 needs 32 bits and stays 65536.
  const struct {
    const char *text;
    double value;
  } cases[] = {{"30", 30},
               {" 3 0", 30},
               {"12ab", 12},
               {"-1.5", -1.5},
               {".5", 0.5},
               {"1e3", 1000},
               {"2D2", 200},
               {"5e", 5},
               {"ab", 0},
               {"-", 0},
               {".", 0},
               {"", 0},
               {"+7", 7},
               {"4.", 4},
               // tabs and line feeds are skipped as blanks are, also inside the number
               {"\t-3", -3},
               {"1\n2", 12},
               {"- 4", -4},
               {"1\r2", 1},
               // reading stops at what cannot belong to the number
               {"3,5", 3},
               {"1.5.3", 1.5},
               {"1e2e3", 100},
               {"--5", 0},
               {"1e+", 1},
               {"1.5D1", 15},
               {"2E-1", 0.2},
               {"-.5", -0.5},
               // hexadecimal and octal, with the sign of a 16- or 32-bit value
               {"&H50", 80},
               {"&h1f", 31},
               {" & H 10", 16},
               {"&HFFFF", -1},
               {"&H8000", -32768},
               {"&H7FFF", 32767},
               {"&H10000", 65536},
               {"&HFFFFFFFF", -1},
               {"&O17", 15},
               {"&o8", 0},
               {"&H", 0},
               {"&HG", 0},
               {"&H1G", 1},
               {"&", 0}};
  for (const auto &c : cases)
    EXPECT_EQ(platform::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberText, FullWidthBecomesHalfWidth) {
  EXPECT_EQ(platform::ToHalfWidth(QStringLiteral("３０－ＡＢ　！")), QStringLiteral("30-AB !"));
  EXPECT_EQ(platform::ToHalfWidth(QStringLiteral("厚み")), QStringLiteral("厚み"));
}

// The factor is 3.141592 / 180; a more exact pi would fail here.
TEST(Degrees, FactorIsTheProgramsOwn) {
  EXPECT_DOUBLE_EQ(kDegreeFactor, 0.01745328888888889);
  EXPECT_FLOAT_EQ(SinDeg(90), static_cast<float>(std::sin(90 * 0.01745328888888889)));
  EXPECT_NE(SinDeg(180), 0.0f); // 3.141592 is not pi: the sine of 180 degrees is not zero
}

TEST(Sjis, RoundTripsJapaneseAndHalfWidthKana) {
  for (const QString &s : {QStringLiteral("上書きしてよろしいですか？"), QStringLiteral("ｽﾀｰﾄ"),
                           QStringLiteral("abc 123"), QStringLiteral("紙凪")}) {
    const QByteArray b = ToSjis(s);
    EXPECT_EQ(FromSjis(b), s);
  }
  // Half-width kana take one byte each, so 0xBD is a whole character and no lead byte.
  EXPECT_EQ(ToSjis(QStringLiteral("ｽﾀｰﾄ")), QByteArray("\xBD\xC0\xB0\xC4"));
  EXPECT_EQ(ToSjis(QStringLiteral("上")), QByteArray("\x8F\xE3"));
  EXPECT_TRUE(IsSjisLeadByte(0x8F));
  EXPECT_FALSE(IsSjisLeadByte(0xBD));
}

// The emoji is a surrogate pair in the QString, yet becomes a single question mark.
TEST(Sjis, UnconvertibleCharactersDoNotStopConversion) {
  EXPECT_EQ(ToSjis(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
}
