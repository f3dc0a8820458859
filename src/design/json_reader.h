#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design/format.h"

// How much a design's JSON may hold; the format's limits unless a test gives smaller ones.
struct TDesignJsonLimits {
  int Nesting = DesignFormat::MaximumNesting;
  long long Containers = DesignFormat::MaximumContainers;
  std::size_t ListLength = DesignFormat::MaximumListLength;
  std::size_t MembersPerObject = DesignFormat::MaximumMembersPerObject;
  long long Members = DesignFormat::MaximumMembers;
  long long Values = DesignFormat::MaximumValues;
};

// A history list of the network (network.response_history or .resource_history), read as plain
// numbers instead of into the document, where its entries would take four times the memory. In
// the document the list stands as an empty list. An entry that is not a whole number in
// 0..2147483647 stops the reading of numbers: it is kept with its position for the complaint.
struct TDesignHistoryList {
  std::vector<int> Values;
  std::size_t Entries = 0;
  std::optional<std::size_t> FirstOddEntry;
  nlohmann::json OddEntry;
};

// A design's JSON: the document, and the histories read beside it (null when the file has no
// such list where a design holds it).
struct TDesignJson {
  nlohmann::json Document;
  std::optional<TDesignHistoryList> ResponseHistory;
  std::optional<TDesignHistoryList> ResourceHistory;
};

// Reads the JSON text of a design in one pass, in time linear in the length of the text. Beyond
// plain JSON it refuses what no design holds and what would let a hostile file exhaust time or
// memory: nesting deeper than DesignFormat::MaximumNesting, more objects and lists, object
// members or values in all than DesignFormat::MaximumContainers, MaximumMembers and
// MaximumValues, a list longer than DesignFormat::MaximumListLength, an object with more than
// DesignFormat::MaximumMembersPerObject members, a number beyond the range of a double, a key given
// twice in one object (JSON leaves open which of the two counts), and anything after the document,
// a NUL byte included. Throws TDesignError with one line saying what is wrong and where (the
// caller adds the file name).
class TDesignJsonReader {
 public:
  static TDesignJson Read(const std::string& text, const TDesignJsonLimits& limits = {});
  // The same for a file open at its start, read in pieces without holding its text, so that
  // reading a design takes about the memory of its data. Nothing when the JSON is not valid (or
  // ends at a NUL byte): only the whole text names the place of that, so the caller reads the
  // file again as text.
  static std::optional<TDesignJson> Read(std::FILE* file, const TDesignJsonLimits& limits = {});
};
