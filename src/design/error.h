#pragma once

#include <stdexcept>
#include <string>

// A network design that cannot be read or written. The message is one line, meant for the user
// as it stands: it names the file and says what is wrong with it.
class TDesignError : public std::runtime_error {
 public:
  explicit TDesignError(const std::string& message) : std::runtime_error(message) {}
};
