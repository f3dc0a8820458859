#include "design/json_reader.h"

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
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

// The history lists a design holds, as members of its network.
TDesignHistoryList* HistoryListAt(TDesignJson& json, const std::string& network,
                                  const std::string& member) {
  if (network != "network") return nullptr;
  if (member == "response_history") return &json.ResponseHistory.emplace();
  if (member == "resource_history") return &json.ResourceHistory.emplace();
  return nullptr;
}

// Builds the document from the parser's events. Unlike the library's own builder it adds each
// value to its parent directly, so the work per value does not depend on the size of the parent,
// and it reads the network's histories as plain numbers beside the document.
class TDocumentBuilder {
 public:
  // `text` is the whole text when it is at hand, for the place of a complaint.
  TDocumentBuilder(const std::string* text, const TDesignJsonLimits& limits, TDesignJson& json)
      : Text(text), Limits(limits), Json(json) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(std::int64_t value) { return Add(value); }
  bool number_unsigned(std::uint64_t value) {
    if (History != nullptr && Containers.size() == HistoryDepth) {
      CountEntry();
      if (!History->FirstOddEntry && value <= std::numeric_limits<int>::max()) {
        History->Values.push_back(static_cast<int>(value));
        return true;
      }
      return AddOddEntry(value) != nullptr;
    }
    return Add(value);
  }
  bool number_float(double value, const std::string&) { return Add(value); }
  bool string(std::string& value) { return Add(std::move(value)); }
  bool binary(TJson::binary_t& value) { return Add(std::move(value)); }

  bool start_object(std::size_t) {
    Open();
    TJson* value = Add(TJson::object());
    Containers.push_back({value, {}, 0});
    return true;
  }
  bool key(std::string& name) {
    TFrame& frame = Containers.back();
    if (frame.Value->contains(name)) {
      throw TDesignError(Place(name) + ": is given twice (a name appears once in an object)");
    }
    if (++MemberCount > Limits.Members) {
      NotADesign("more than " + std::to_string(Limits.Members) + " object members");
    }
    if (frame.Value->size() >= Limits.MembersPerObject) {
      const std::string what = "more than " + std::to_string(Limits.MembersPerObject) + " members";
      const std::string place = Place();
      if (place.empty()) NotADesign("an object of " + what);
      throw TDesignError(place + ": has " + what);
    }
    frame.Key = std::move(name);
    return true;
  }
  bool end_object() {
    Close();
    return true;
  }
  bool start_array(std::size_t) {
    Open();
    const bool history = History == nullptr && Containers.size() == 2 &&
                         Containers[0].Value->is_object() && Containers[1].Value->is_object();
    TJson* value = Add(TJson::array());
    Containers.push_back({value, {}, 0});
    if (history) {
      History = HistoryListAt(Json, Containers[0].Key, Containers[1].Key);
      if (History != nullptr) {
        HistoryDepth = Containers.size();
        if (Json.Document.is_object()) ReserveForTicks();
      }
    }
    return true;
  }
  bool end_array() {
    if (History != nullptr && Containers.size() == HistoryDepth) History = nullptr;
    Close();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    // Only the text names the place; without it the reader of the file asks again with it.
    if (Text == nullptr) throw TJsonProblem{};
    // The library reports a number beyond the range of a double as out of range (406), after
    // reading it; the place named is where the number starts.
    if (error.id == 406) {
      const std::size_t start = position >= token.size() ? position - token.size() : 0;
      NotADesign("a number out of range at " + LineAndColumn(*Text, start));
    }
    const std::string where = LineAndColumn(*Text, position == 0 ? 0 : position - 1);
    NotADesign("not valid JSON at " + where);
  }

  // What a reader without the text cannot say itself.
  struct TJsonProblem {};

 private:
  struct TFrame {
    TJson* Value;
    std::string Key;
    std::size_t Entries;  // so far, of a list
  };

  void Open() {
    if (Containers.size() >= static_cast<std::size_t>(Limits.Nesting)) {
      NotADesign("nested too deeply");
    }
    if (++ContainerCount > Limits.Containers) {
      NotADesign("more than " + std::to_string(Limits.Containers) + " objects and lists");
    }
  }

  void Close() { Containers.pop_back(); }

  // The clock runs before the histories in every design the program writes: the lists then
  // take their memory once.
  void ReserveForTicks() {
    const auto simulation = Json.Document.find("simulation");
    if (simulation == Json.Document.end() || !simulation->is_object()) return;
    const auto ticks = simulation->find("tick_count");
    if (ticks == simulation->end() || !ticks->is_number_unsigned()) return;
    const auto count = ticks->get<std::uint64_t>();
    if (count <= static_cast<std::uint64_t>(DesignFormat::MaximumHistoryLength))
      History->Values.reserve(static_cast<std::size_t>(count));
  }

  void CountValue() {
    if (++ValueCount > Limits.Values) {
      NotADesign("more than " + std::to_string(Limits.Values) + " values");
    }
  }

  void CountEntry() {
    TFrame& frame = Containers.back();
    if (frame.Entries >= Limits.ListLength) TooLong();
    ++frame.Entries;
    ++History->Entries;
  }

  [[noreturn]] void TooLong() const {
    const std::string place = Place();
    const std::string what = "more than " + std::to_string(Limits.ListLength) + " entries";
    if (place.empty()) NotADesign("a list of " + what);
    throw TDesignError(place + ": has " + what);
  }

  // An entry of a history that is not a plain number: the first is kept for the complaint, the
  // ones after it are read and dropped.
  template <typename T>
  TJson* AddOddEntry(T&& value) {
    if (History->FirstOddEntry) {
      Dropped = TJson(std::forward<T>(value));
      return &Dropped;
    }
    History->FirstOddEntry = History->Entries - 1;
    History->OddEntry = TJson(std::forward<T>(value));
    return &History->OddEntry;
  }

  // Adds a value to the open object or list (or makes it the document) and returns it.
  template <typename T>
  TJson* Add(T&& value) {
    CountValue();
    if (Containers.empty()) {
      Json.Document = TJson(std::forward<T>(value));
      return &Json.Document;
    }
    if (History != nullptr && Containers.size() == HistoryDepth) {
      CountEntry();
      return AddOddEntry(std::forward<T>(value));
    }
    TFrame& frame = Containers.back();
    if (frame.Value->is_array()) {
      if (frame.Entries >= Limits.ListLength) TooLong();
      ++frame.Entries;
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
        place += "[" + std::to_string(frame.Entries - 1) + "]";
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

  const std::string* Text;
  const TDesignJsonLimits& Limits;
  TDesignJson& Json;
  std::vector<TFrame> Containers;
  long long ContainerCount = 0;
  long long ValueCount = 0;
  long long MemberCount = 0;
  TDesignHistoryList* History = nullptr;  // the history list being read, if any
  std::size_t HistoryDepth = 0;
  TJson Dropped;
};

// A file read in pieces, as the parser asks for its characters one by one.
class TFilePieces {
 public:
  explicit TFilePieces(std::FILE* file) : File(file), Buffer(1 << 16) {}

  bool AtEnd() {
    if (At < Size) return false;
    if (Finished) return true;
    Size = std::fread(Buffer.data(), 1, Buffer.size(), File);
    At = 0;
    Read += Size;
    if (Size < Buffer.size()) {
      Finished = true;
      if (std::ferror(File)) ReadError = errno != 0 ? errno : EIO;
    }
    if (Read > DesignFormat::MaximumFileSize) {
      TooLarge = true;
      Finished = true;
      Size = 0;
    }
    return Size == 0;
  }
  char Current() {
    const char c = Buffer[At];
    // The parser takes a NUL byte for the end of the text.
    if (c == '\0') SawNul = true;
    return c;
  }
  void Next() { ++At; }

  bool SawNul = false;
  bool TooLarge = false;
  int ReadError = 0;

 private:
  std::FILE* File;
  std::vector<char> Buffer;
  std::size_t At = 0;
  std::size_t Size = 0;
  std::size_t Read = 0;
  bool Finished = false;
};

class TFileIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  TFileIterator() = default;
  explicit TFileIterator(TFilePieces& pieces) : Pieces(&pieces) {}

  char operator*() const { return Pieces->Current(); }
  TFileIterator& operator++() {
    Pieces->Next();
    return *this;
  }
  TFileIterator operator++(int) {
    TFileIterator before = *this;
    Pieces->Next();
    return before;
  }
  bool operator==(const TFileIterator& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const TFileIterator& other) const { return !(*this == other); }

 private:
  bool AtEnd() const { return Pieces == nullptr || Pieces->AtEnd(); }
  TFilePieces* Pieces = nullptr;
};

}  // namespace

TDesignJson TDesignJsonReader::Read(const std::string& text, const TDesignJsonLimits& limits) {
  TDesignJson json;
  TDocumentBuilder builder(&text, limits, json);
  TJson::sax_parse(text, &builder);
  // The library takes a NUL byte for the end of the text, so a document that it accepts may still
  // be followed by one and by anything at all.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) NotADesign("not valid JSON at " + LineAndColumn(text, nul));
  return json;
}

std::optional<TDesignJson> TDesignJsonReader::Read(std::FILE* file,
                                                   const TDesignJsonLimits& limits) {
  TFilePieces pieces(file);
  // A file that could not be read to its end says so, whatever the parser made of it.
  const auto failedRead = [&pieces] {
    if (pieces.ReadError != 0) {
      throw TDesignError("cannot be read (" + std::generic_category().message(pieces.ReadError) +
                         ")");
    }
    if (pieces.TooLarge) {
      NotADesign("larger than " + std::to_string(DesignFormat::MaximumFileSize / (1024 * 1024)) +
                 " MB");
    }
  };
  try {
    TDesignJson json;
    TDocumentBuilder builder(nullptr, limits, json);
    TJson::sax_parse(TFileIterator(pieces), TFileIterator(), &builder);
    failedRead();
    if (pieces.SawNul) return std::nullopt;
    return json;
  } catch (const TDocumentBuilder::TJsonProblem&) {
    failedRead();
    return std::nullopt;
  } catch (const TDesignError&) {
    failedRead();
    throw;
  }
}
