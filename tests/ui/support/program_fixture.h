#pragma once

#include <functional>
#include <memory>

#include "model/random.h"
#include "model/settings.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

// The desktop program as a test drives it: the program-wide settings and random source, and
// the main window shown, so it has run New once and holds one network window.
class TProgramFixture {
 public:
  explicit TProgramFixture(std::function<void(TChildForm&)> viewInstaller = {});
  ~TProgramFixture();

  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TMainForm> MainForm;

  // The active network window (the test fails on a null pointer otherwise).
  TChildForm& Active() const;
  // Runs the timer handler of a window as often as asked, as its timer would.
  static void Tick(TChildForm& window, int ticks = 1);
};
