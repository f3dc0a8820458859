#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text taken from a file, made safe to show inside a one-line message: a message that quotes
// what a file holds must not gain a second line, pass a terminal escape through or grow with the
// file. Control characters (C0, DEL and C1), the backslash, the double quote, bidirectional
// controls and bytes that are not UTF-8 become escapes (\n, \t, \r, \\, \", \xNN, \uNNNN);
// everything else, non-ASCII letters included, stays as it is. Text longer than the limit is cut
// at a character boundary and ends in "..." (the limit counts the characters of the result,
// escapes included, without the quotes and the "...").
namespace QuotedText {
inline constexpr std::size_t DefaultLimit = 60;

// The escaped text, without quotes.
std::string Escaped(std::string_view text, std::size_t limit = DefaultLimit);
// The escaped text in double quotes, with "..." after the closing quote when it was cut.
std::string Quoted(std::string_view text, std::size_t limit = DefaultLimit);

// A file's name as a message shows it, unquoted: escaped like any text from a file, cut only
// when it is longer than any real path.
inline constexpr std::size_t PathLimit = 4096;
std::string Path(std::string_view path);
}  // namespace QuotedText
