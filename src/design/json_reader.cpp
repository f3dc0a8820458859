#include "design/json_reader.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "design/error.h"
#include "design/quoted_text.h"

namespace {

using TJson = nlohmann::json;

// Line and column (both from 1) of a byte offset in a text.
std::string LineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

[[noreturn]] void NotADesign(const std::string& why) {
  throw TDesignError("is not a network design (" + why + ")");
}

// Builds the document from the parser's events. Unlike the library's own builder it adds each
// value to its parent directly, so the work per value does not depend on the size of the parent.
class TDocumentBuilder {
 public:
  TDocumentBuilder(const std::string& text, const TDesignJsonLimits& limits, TJson& root)
      : Text(text), Limits(limits), Root(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(std::int64_t value) { return Add(value); }
  bool number_unsigned(std::uint64_t value) { return Add(value); }
  bool number_float(double value, const std::string&) { return Add(value); }
  bool string(std::string& value) { return Add(std::move(value)); }
  bool binary(TJson::binary_t& value) { return Add(std::move(value)); }

  bool start_object(std::size_t) {
    Open();
    Containers.push_back({Add(TJson::object()), {}});
    return true;
  }
  bool key(std::string& name) {
    TFrame& frame = Containers.back();
    if (frame.Value->contains(name)) {
      throw TDesignError(Place(name) + ": is given twice (a name appears once in an object)");
    }
    frame.Key = std::move(name);
    return true;
  }
  bool end_object() {
    Containers.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    Open();
    Containers.push_back({Add(TJson::array()), {}});
    return true;
  }
  bool end_array() {
    Containers.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    // The library reports a number beyond the range of a double as out of range (406), after
    // reading it; the place named is where the number starts.
    if (error.id == 406) {
      const std::size_t start = position >= token.size() ? position - token.size() : 0;
      NotADesign("a number out of range at " + LineAndColumn(Text, start));
    }
    const std::string where = LineAndColumn(Text, position == 0 ? 0 : position - 1);
    NotADesign("not valid JSON at " + where);
  }

 private:
  struct TFrame {
    TJson* Value;
    std::string Key;
  };

  void Open() {
    if (Containers.size() >= static_cast<std::size_t>(Limits.Nesting)) {
      NotADesign("nested too deeply");
    }
    if (++ContainerCount > Limits.Containers) {
      NotADesign("more than " + std::to_string(Limits.Containers) + " objects and lists");
    }
  }

  // Adds a value to the open object or list (or makes it the document) and returns it.
  template <typename T>
  TJson* Add(T&& value) {
    if (Containers.empty()) {
      Root = TJson(std::forward<T>(value));
      return &Root;
    }
    TFrame& frame = Containers.back();
    if (frame.Value->is_array()) {
      if (frame.Value->size() >= Limits.ListLength) {
        const std::string place = Place();
        const std::string what = "more than " + std::to_string(Limits.ListLength) + " entries";
        if (place.empty()) NotADesign("a list of " + what);
        throw TDesignError(place + ": has " + what);
      }
      frame.Value->get_ref<TJson::array_t&>().emplace_back(std::forward<T>(value));
      return &frame.Value->get_ref<TJson::array_t&>().back();
    }
    TJson& member = (*frame.Value)[frame.Key];
    member = TJson(std::forward<T>(value));
    return &member;
  }

  // Where the open container sits ("network.nodes[2]"), with a member name appended; names come
  // from the file, so they are shown escaped and cut short.
  std::string Place(const std::string& member = {}) const {
    std::string place;
    for (std::size_t level = 0; level + 1 < Containers.size(); ++level) {
      const TFrame& frame = Containers[level];
      if (frame.Value->is_array()) {
        place += "[" + std::to_string(frame.Value->size() - 1) + "]";
      } else {
        if (!place.empty()) place += '.';
        place += QuotedText::Escaped(frame.Key);
      }
    }
    if (!member.empty()) {
      if (!place.empty()) place += '.';
      place += QuotedText::Escaped(member);
    }
    return place;
  }

  const std::string& Text;
  const TDesignJsonLimits& Limits;
  TJson& Root;
  std::vector<TFrame> Containers;
  long long ContainerCount = 0;
};

}  // namespace

nlohmann::json TDesignJsonReader::Read(const std::string& text, const TDesignJsonLimits& limits) {
  TJson document;
  TDocumentBuilder builder(text, limits, document);
  TJson::sax_parse(text, &builder);
  // The library takes a NUL byte for the end of the text, so a document that it accepts may still
  // be followed by one and by anything at all.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) NotADesign("not valid JSON at " + LineAndColumn(text, nul));
  return document;
}
