#pragma once

#include <nlohmann/json.hpp>

// How a design writes a 32-bit float: as the shortest decimal that reads back as the same float
// (33.33 rather than 33.33000183105469), so the files stay readable and exact. Throws
// TDesignError for a value that is not finite, which no design can hold.
nlohmann::ordered_json DesignFloat(float value);
nlohmann::ordered_json DesignDouble(double value);
