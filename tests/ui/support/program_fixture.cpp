/*
 * Shows a main window built on the fixture's own settings and random source, and lets tests tick a
 * network window by hand.
 */
#include "ui/support/program_fixture.h"

#include <QTest>
#include <stdexcept>

TProgramFixture::TProgramFixture(std::function<void(TChildForm&)> viewInstaller) {
  MainForm = std::make_unique<TMainForm>(Settings, Random);
  // Must precede show(), which brings up the first network window.
  if (viewInstaller) MainForm->SetViewInstaller(std::move(viewInstaller));
  MainForm->show();
  (void)QTest::qWaitForWindowExposed(MainForm.get());
}

TProgramFixture::~TProgramFixture() {
  MainForm.reset();
}

TChildForm& TProgramFixture::Active() const {
  TChildForm* window = MainForm->ActiveNetworkWindow();
  if (window == nullptr) throw std::logic_error("no active network window");
  return *window;
}

void TProgramFixture::Tick(TChildForm& window, int ticks) {
  for (int i = 0; i < ticks; ++i) window.MainTimerTimer();
}
