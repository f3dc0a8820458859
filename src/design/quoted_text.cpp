#include "design/quoted_text.h"

#include <cstdint>

namespace {

constexpr const char* Hex = "0123456789abcdef";

std::string ByteEscape(unsigned char byte) {
  return std::string("\\x") + Hex[byte >> 4] + Hex[byte & 0xF];
}

std::string CodePointEscape(std::uint32_t code) {
  std::string escape = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) escape += Hex[(code >> shift) & 0xF];
  return escape;
}

// The length of the well-formed UTF-8 sequence at the start of text and its code point, or 0
// when the first byte does not start one (stray continuation bytes, overlong forms, surrogates,
// code points beyond U+10FFFF, a sequence cut short).
std::size_t DecodeUtf8(std::string_view text, std::uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Characters that reorder the text shown after them, so that a message could read otherwise
// than it is.
bool IsBidirectionalControl(std::uint32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// The next character of text as it is shown, and how many bytes of text it takes.
std::string NextShown(std::string_view text, std::size_t& taken) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  taken = 1;
  switch (first) {
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    case '\\':
      return "\\\\";
    case '"':
      return "\\\"";
    default:
      break;
  }
  if (first < 0x20 || first == 0x7F) return ByteEscape(first);
  if (first < 0x80) return std::string(1, static_cast<char>(first));
  std::uint32_t code = 0;
  const std::size_t length = DecodeUtf8(text, code);
  if (length == 0) return ByteEscape(first);
  taken = length;
  if ((code >= 0x80 && code <= 0x9F) || IsBidirectionalControl(code)) return CodePointEscape(code);
  return std::string(text.substr(0, length));
}

std::string Escape(std::string_view text, std::size_t limit, bool& cut) {
  std::string shown;
  cut = false;
  std::size_t characters = 0;
  while (!text.empty()) {
    std::size_t taken = 0;
    const std::string next = NextShown(text, taken);
    // A multi-byte letter counts as one character; an escape as the characters it shows.
    const std::size_t width = taken > 1 && next.size() == taken ? 1 : next.size();
    if (characters + width > limit) {
      cut = true;
      break;
    }
    shown += next;
    characters += width;
    text.remove_prefix(taken);
  }
  return shown;
}

}  // namespace

std::string QuotedText::Escaped(std::string_view text, std::size_t limit) {
  bool cut = false;
  std::string shown = Escape(text, limit, cut);
  if (cut) shown += "...";
  return shown;
}

std::string QuotedText::Quoted(std::string_view text, std::size_t limit) {
  bool cut = false;
  std::string shown = '"' + Escape(text, limit, cut) + '"';
  if (cut) shown += "...";
  return shown;
}

std::string QuotedText::Path(std::string_view path) {
  return Escaped(path, PathLimit);
}
