#pragma once

#include <pybind11/pybind11.h>

#include <string>

// The module's exception types: quorlane.Error, and below it InputError (also a ValueError: bad
// settings, a design or experiment file that cannot be used) and OutputError (also an OSError:
// a file that cannot be written). Each carries the one-line message the programs print.
void AddErrorTypes(pybind11::module_& module);

// Raises InputError (input) or OutputError with the message.
[[noreturn]] void RaiseError(bool input, const std::string& message);
