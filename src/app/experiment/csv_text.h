#pragma once

#include <optional>
#include <string>

// A number in the shortest form that reads back as the same double ("5", "23.45"); an empty
// field for none.
std::string CsvNumber(const std::optional<double>& value);

// A field as it stands in a CSV line: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
