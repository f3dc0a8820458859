/*
 * Quotes text for two readers with different rules: a shell, through ShellWords, and sbatch,
 * through SbatchWord. ShellWords picks the lightest form for each word: bare, in single quotes, or
 * in bash's $'...' form.
 */
#include "app/experiment/shell_quoting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsControl(char c) {
  // Without the cast, a byte such as 0xC3 of a UTF-8 name would be negative where char is signed,
  // and so count as below 0x20.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool IsPlain(const std::string& word) {
  // An empty word is not plain: written bare it would vanish from the line, so it becomes ''.
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./,=:+@%", c) != nullptr;
  });
}

std::string SingleQuoted(const std::string& word) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string AnsiCQuoted(const std::string& word) {
  std::string quoted = "$'";
  for (const char c : word) {
    switch (c) {
      case '\\':
        quoted += "\\\\";
        break;
      case '\'':
        quoted += "\\'";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        if (IsControl(c)) {
          char escape[8];
          // bash reads at most two digits after \x, so with both written a following digit stays
          // text: byte 0x1B and then "5" give \x1B5.
          std::snprintf(escape, sizeof(escape), "\\x%02X", static_cast<unsigned char>(c));
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "'";
}

}  // namespace

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

std::string ShellWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    if (IsPlain(word)) {
      line += word;
    } else if (HoldsControlCharacter(word)) {
      line += AnsiCQuoted(word);
    } else {
      line += SingleQuoted(word);
    }
  }
  return line;
}

std::string SbatchWord(std::string_view value) {
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}
