// The UTF codec: every policy over a table of well-formed and malformed texts, both ways, and
// round trips over every code point and every UTF-16 unit.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "support/utf_codec.h"

namespace verbalyn::support {
namespace {

// Runs the codec over tables that give one expected answer for each Malformed policy, then over
// exhaustive round trips, and last over the appending and fixed-buffer forms. Table answers are
// compared as hex through Shown, so a mismatch prints readable bytes or units and a refusal prints
// as a word. The Reject column serves twice, as it also says whether the validity checks must
// accept the text.
std::string Hex(std::string_view bytes) {
  std::string out;
  // Two digits, a space and the closing NUL.
  char buffer[4];
  // Reading the bytes as unsigned matters: where char is signed, 0xFF would reach the format as -1
  // and print as more than two digits.
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", c);
    out += buffer;
  }
  return out;
}

std::string Hex(std::u16string_view units) {
  std::string out;
  // Four digits, a space and the closing NUL; a char16_t never needs a fifth digit.
  char buffer[6];
  for (char16_t c : units) {
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

template <class Text> std::string Shown(const std::optional<Text>& text) {
  // An empty text gives an empty string, so it stays distinct from a failure, and no hex output
  // can contain a parenthesis.
  return text ? Hex(*text) : std::string("(fails)");
}

constexpr std::nullopt_t kFails = std::nullopt;
constexpr char16_t kFFFD = 0xFFFD;

struct FromUtf8Case {
  const char* name;
  std::string utf8;
  // No value means that the policy refuses the text; an empty string is a successful answer.
  std::optional<std::u16string> reject, replace, keepSurrogates;
};

class FromUtf8 : public ::testing::TestWithParam<FromUtf8Case> {};

TEST_P(FromUtf8, EachPolicyAnswersItsOwnText) {
  const FromUtf8Case& c = GetParam();
  EXPECT_EQ(Shown(Utf8ToUtf16(c.utf8, Malformed::Reject)), Shown(c.reject));
  EXPECT_EQ(Shown(Utf8ToUtf16(c.utf8, Malformed::Replace)), Shown(c.replace));
  EXPECT_EQ(Shown(Utf8ToUtf16(c.utf8, Malformed::KeepSurrogates)), Shown(c.keepSurrogates));
  EXPECT_EQ(IsValidUtf8(c.utf8), c.reject.has_value());
}

// In the table below Replace gives one U+FFFD for each bad byte, not one for each bad sequence:
// the cut-off E2 82 gives two, and F0 9F 98 before "b" gives three and keeps the "b".
const std::u16string kFour(4, kFFFD), kThree(3, kFFFD), kTwo(2, kFFFD), kOne(1, kFFFD);

// The edge row takes the first and last code points of the lengths, such as C2 80 for U+0080 and
// DF BF for U+07FF. KeepSurrogates forgives encoded surrogates alone: ED A0 BD ED B8 80 comes back
// as D83D DE00, while overlong, truncated and stray bytes still fail.
INSTANTIATE_TEST_SUITE_P(
    Table, FromUtf8,
    ::testing::Values(
        FromUtf8Case{"Empty", "", u"", u"", u""}, FromUtf8Case{"Ascii", "abc", u"abc", u"abc", u"abc"},
        FromUtf8Case{"EveryLengthAtItsEdges",
                     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                     u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",
                     u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",
                     u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
        FromUtf8Case{"OverlongTwoBytes", "\xC0\xAF", kFails, kTwo, kFails},
        FromUtf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", kFails, kThree, kFails},
        FromUtf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", kFails, kFour, kFails},
        FromUtf8Case{"EncodedLoneSurrogate", "a\xED\xA0\x80", kFails, u"a" + kThree, u"a\xD800"},
        FromUtf8Case{"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", kFails, kThree + kThree,
                     u"\xD83D\xDE00"},
        FromUtf8Case{"TruncatedAtTheEnd", "a\xE2\x82", kFails, u"a" + kTwo, kFails},
        FromUtf8Case{"TruncatedBeforeAscii",
                     "\xF0\x9F\x98"
                     "b",
                     kFails, kThree + u"b", kFails},
        FromUtf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", kFails, kFour, kFails},
        FromUtf8Case{"LeadByteOfNoSequence", "\xF5\x80\x80\x80", kFails, kFour, kFails},
        FromUtf8Case{"StrayContinuationAndFF", "\x80x\xFF", kFails, kOne + u"x" + kOne, kFails}),
    [](const auto& info) { return std::string(info.param.name); });

struct FromUtf16Case {
  const char* name;
  std::u16string utf16;
  std::optional<std::string> reject, replace, keepSurrogates;
};

class FromUtf16 : public ::testing::TestWithParam<FromUtf16Case> {};

TEST_P(FromUtf16, EachPolicyAnswersItsOwnText) {
  const FromUtf16Case& c = GetParam();
  EXPECT_EQ(Shown(Utf16ToUtf8(c.utf16, Malformed::Reject)), Shown(c.reject));
  EXPECT_EQ(Shown(Utf16ToUtf8(c.utf16, Malformed::Replace)), Shown(c.replace));
  EXPECT_EQ(Shown(Utf16ToUtf8(c.utf16, Malformed::KeepSurrogates)), Shown(c.keepSurrogates));
  EXPECT_EQ(IsValidUtf16(c.utf16), c.reject.has_value());
}

// A lone surrogate is a single bad unit, so Replace writes one U+FFFD, the bytes EF BF BD, for it.
// KeepSurrogates encodes its value in three bytes instead, D800 as ED A0 80. A low unit before a
// high one is no pair, so each is treated alone.
INSTANTIATE_TEST_SUITE_P(
    Table, FromUtf16,
    ::testing::Values(
        FromUtf16Case{"Empty", u"", "", "", ""},
        FromUtf16Case{"EveryLengthAtItsEdges", u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",
                      "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                      "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                      "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        FromUtf16Case{"LoneHighAtTheEnd", u"a\xD800", kFails, "a\xEF\xBF\xBD", "a\xED\xA0\x80"},
        FromUtf16Case{"LoneLowBeforeText", u"\xDC00z", kFails, "\xEF\xBF\xBDz", "\xED\xB0\x80z"},
        FromUtf16Case{"PairInTheWrongOrder", u"\xDE00\xD83D", kFails, "\xEF\xBF\xBD\xEF\xBF\xBD",
                      "\xED\xB8\x80\xED\xA0\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UtfCodec, EveryCodePointRoundTripsStrictly) {
  for (char32_t code = 0; code <= kLastCodePoint; ++code) {
    // Surrogates are not characters of their own, and the strict policy used below would refuse
    // them.
    if (IsSurrogate(code))
      continue;
    std::u16string utf16;
    AppendUtf16(code, utf16);
    const auto utf8 = Utf16ToUtf8(utf16, Malformed::Reject);
    // Assertions end the test at the first bad code point instead of reporting up to a million of
    // them.
    ASSERT_TRUE(utf8) << std::hex << static_cast<unsigned>(code);
    char32_t decoded = 0;
    // Matching the full size shows that the decoder took the whole sequence and left no byte over.
    ASSERT_EQ(DecodeUtf8(*utf8, 0, decoded, Malformed::Reject), utf8->size())
        << std::hex << static_cast<unsigned>(code);
    ASSERT_EQ(decoded, code);
    ASSERT_EQ(Utf8ToUtf16(*utf8, Malformed::Reject), utf16) << std::hex << static_cast<unsigned>(code);
  }
}

TEST(UtfCodec, KeepingSurrogatesEveryUnitAndEveryPairComesBack) {
  // The counter is wider than a unit; a char16_t would wrap from FFFF to 0 and the loop would not
  // end.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    // The unit stands before a high surrogate that ends the text, so DC00, for example, makes a
    // low before a high, and the two must come back unjoined.
    const std::u16string text = {u'a', static_cast<char16_t>(unit), u'\xD800'};
    const auto utf8 = Utf16ToUtf8(text, Malformed::KeepSurrogates);
    ASSERT_TRUE(utf8);
    ASSERT_EQ(Utf8ToUtf16(*utf8, Malformed::KeepSurrogates), text) << std::hex << static_cast<unsigned>(unit);
  }
}

TEST(UtfCodec, AppendingKeepsWhatCameBeforeAFailure) {
  std::string utf8 = "old ";
  // The literal is split because a hex escape takes in every hex digit after it, and "c" is one.
  // The call fails at DC00 with "ab" already appended, so a caller that wants all or nothing has
  // to cut the string back itself.
  EXPECT_FALSE(AppendUtf16ToUtf8(u"ab\xDC00"
                                 u"c",
                                 Malformed::Reject, utf8));
  EXPECT_EQ(utf8, "old ab");
  std::u16string utf16 = u"old ";
  EXPECT_FALSE(AppendUtf8ToUtf16("ab\xC0\xAF"
                                 "c",
                                 Malformed::Reject, utf16));
  EXPECT_EQ(utf16, u"old ab");
}

TEST(UtfCodec, IntoABufferFailsWhenTheTextDoesNotFit) {
  char buffer[4];
  // One byte for "a" and three for U+20AC fill the buffer exactly; no room is needed for a NUL.
  EXPECT_EQ(Utf16ToUtf8(u"a\u20AC", Malformed::Reject, buffer), 4u);
  EXPECT_EQ(std::string(buffer, 4), "a\xE2\x82\xAC");
  EXPECT_EQ(Utf16ToUtf8(u"ab\u20AC", Malformed::Reject, buffer), std::nullopt);
  // The same empty answer stands for malformed text and for lack of room. Here it is the surrogate
  // that fails, since the next call fits the same text into four bytes.
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800", Malformed::Reject, buffer), std::nullopt);
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800", Malformed::KeepSurrogates, buffer), 4u);
}

} // namespace
} // namespace verbalyn::support
