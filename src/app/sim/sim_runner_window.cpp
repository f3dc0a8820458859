#include "app/sim/sim_runner_window.h"

// Only counts the stop; nothing here resumes the run.
void TSimRunnerWindow::AutomaticStop() {
  ++AutomaticStops;
}
