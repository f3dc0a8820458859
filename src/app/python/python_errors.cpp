/*
 * Gives Python its own exception types and turns C++ errors into them. AddErrorTypes creates the
 * types, adds them to the module and registers a translator for exceptions that leave bound
 * functions. RaiseError raises one of them directly. Both use the type pointers kept here, so
 * AddErrorTypes must have run before RaiseError is called.
 */
#include "app/python/python_errors.h"

#include "app/experiment/experiment_error.h"
#include "app/sim/sim_options.h"
#include "design/error.h"

namespace py = pybind11;

namespace {

// Module-level types live as long as the interpreter; they are never freed.
PyObject* ErrorType = nullptr;
PyObject* InputErrorType = nullptr;
PyObject* OutputErrorType = nullptr;

PyObject* NewType(const char* name, const char* doc, PyObject* bases) {
  PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases, nullptr);
  if (type == nullptr) throw py::error_already_set();
  return type;
}

// With two bases, Python code can catch an InputError as quorlane.Error or as ValueError, and an
// OutputError as quorlane.Error or as OSError.
PyObject* Bases(PyObject* first, PyObject* second) {
  PyObject* bases = PyTuple_Pack(2, first, second);
  if (bases == nullptr) throw py::error_already_set();
  return bases;
}

}  // namespace

void AddErrorTypes(py::module_& module) {
  ErrorType = NewType("quorlane.Error", "A problem Quorlane reports: its message is one line.",
                      PyExc_Exception);
  PyObject* inputBases = Bases(ErrorType, PyExc_ValueError);
  InputErrorType = NewType("quorlane.InputError",
                           "Bad input: an unknown setting, a value out of range, a design or "
                           "experiment file that cannot be used. The message is the one line "
                           "quorlane-sim or quorlane-experiment prints for it.",
                           inputBases);
  // The new type holds its own reference to the tuple, so this one is given up.
  Py_DECREF(inputBases);
  PyObject* outputBases = Bases(ErrorType, PyExc_OSError);
  OutputErrorType = NewType("quorlane.OutputError",
                            "A file that cannot be written, or a run that failed; the previous "
                            "file, if any, is kept.",
                            outputBases);
  Py_DECREF(outputBases);
  module.add_object("Error", py::handle(ErrorType));
  module.add_object("InputError", py::handle(InputErrorType));
  module.add_object("OutputError", py::handle(OutputErrorType));

  // An exception that no catch matches leaves the lambda again, and pybind11 then tries the
  // translators registered earlier.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const TSimUsageError& error) {
      PyErr_SetString(InputErrorType, error.what());
    } catch (const TExperimentError& error) {
      PyErr_SetString(InputErrorType, error.what());
    } catch (const TDesignError& error) {
      PyErr_SetString(OutputErrorType, error.what());
    }
  });
}

void RaiseError(bool input, const std::string& message) {
  // The Python error has to be set first, because error_already_set picks up the pending error
  // when it is constructed.
  PyErr_SetString(input ? InputErrorType : OutputErrorType, message.c_str());
  throw py::error_already_set();
}
