/*
 * Compares the quoting of text from a file with a table of inputs, limits and results. One table
 * serves both functions: the quoted form is compared as it stands, the escaped form after the
 * outer quotes are taken off.
 */
#include <gtest/gtest.h>

#include <string>

#include "design/quoted_text.h"

namespace {

struct TQuoteCase {
  const char* Name;
  // A std::string with an explicit length can hold a NUL, as the bell row does.
  std::string Text;
  // A kept letter counts once whatever its bytes, an escape by its written length: "abcd" and \n
  // need 4 + 2, more than 5, so the cut falls before the escape.
  std::size_t Limit;
  std::string Quoted;
};

// Whatever a file holds, the quote is one line of printable text no longer than the limit (plus
// its quotes and "..."), and the plain characters are kept as they are.
const TQuoteCase QuoteCases[] = {
    {"plain", "-5", 60, "\"-5\""},
    {"empty", "", 60, "\"\""},
    {"forged second line", "1\nprogram.x: fine", 60, "\"1\\nprogram.x: fine\""},
    {"tab and carriage return", "a\tb\rc", 60, "\"a\\tb\\rc\""},
    {"terminal escape", "\x1b[31mred\x1b[0m", 60, "\"\\x1b[31mred\\x1b[0m\""},
    {"bell, nul and delete", std::string("\a\0\x7f", 3), 60, "\"\\x07\\x00\\x7f\""},
    {"quote and backslash", "say \"\\\"", 60, "\"say \\\"\\\\\\\"\""},
    {"letters kept", "Grüße, 東京", 60, "\"Grüße, 東京\""},
    {"C1 control in UTF-8",
     "a\xc2\x9b"
     "31m",
     60, "\"a\\u009b31m\""},
    {"raw C1 byte",
     "a\x9b"
     "31m",
     60, "\"a\\x9b31m\""},
    {"bidirectional override",
     "abc\xe2\x80\xae"
     "fed",
     60, "\"abc\\u202efed\""},
    {"overlong slash", "\xc0\xaf", 60, "\"\\xc0\\xaf\""},
    {"surrogate", "\xed\xa0\x80", 60, "\"\\xed\\xa0\\x80\""},
    {"sequence cut short", "x\xe6\x9d", 60, "\"x\\xe6\\x9d\""},
    {"long digits cut", std::string(100000, '7'), 10, "\"7777777777\"..."},
    {"exactly the limit", "abcde", 5, "\"abcde\""},
    {"letters count once", "ééééé", 5, "\"ééééé\""},
    {"cut before an escape that does not fit", "abcd\n", 5, "\"abcd\"..."},
    {"cut between letters, never inside one", "aéééé", 3, "\"aéé\"..."},
};

TEST(QuotedText, QuotesFileTextOnOneShortLine) {
  for (const TQuoteCase& c : QuoteCases) {
    EXPECT_EQ(QuotedText::Quoted(c.Text, c.Limit), c.Quoted) << c.Name;
    const std::string escaped = QuotedText::Escaped(c.Text, c.Limit);
    std::string unquoted = c.Quoted.substr(1);
    // Searching from the end finds the closing quote even before "...": "abcd"... becomes abcd...
    unquoted.erase(unquoted.rfind('"'), 1);
    EXPECT_EQ(escaped, unquoted) << c.Name;
    for (const char ch : escaped) {
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << c.Name;
    }
  }
}

TEST(QuotedText, TheDefaultLimitKeepsAMessageShort) {
  // The 5 are two quotes and three dots.
  EXPECT_EQ(QuotedText::Quoted(std::string(100000, '1')).size(), QuotedText::DefaultLimit + 5);
}

}  // namespace
