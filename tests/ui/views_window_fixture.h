#pragma once

// A real main window with one network window holding the default network and the five panel
// views installed, as the desktop program starts.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "ui/editors/model_editors.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/track_bar.h"
#include "ui/views/fragments_drawing.h"
#include "ui/views/network_window_views.h"

struct TWindowFixture {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TMainForm> Main;
  TChildForm* Window = nullptr;

  TWindowFixture() {
    Main = std::make_unique<TMainForm>(Settings, Random);
    InstallModelEditors(*Main);
    Main->SetViewInstaller(InstallNetworkWindowViews);
    Main->show();  // runs New once
    Window = Main->ActiveNetworkWindow();
    if (Window == nullptr) qFatal("no network window after start-up");
  }

  TSimulation& Simulation() { return Window->Simulation(); }
  TNetwork& Network() { return *Simulation().Network; }

  // Demands generated for every fragment, self-organization with every operation.
  void EveryOperationOn() {
    TSimulation& s = Simulation();
    s.AutoDemands = true;
    s.SingleFragment = false;
    s.SameClusterDemands = true;
    s.PartitioningEnabled = s.MigrationEnabled = s.CombiningEnabled = true;
    s.ReplicationEnabled = s.DestructionEnabled = true;
    Settings.SelfOrganizationEnabled = true;
    s.EnableSelfOrganization();
  }

  // Ticks as the window's timer does, restarting the run after every automatic stop.
  void Tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      if (!Simulation().IsRunning()) Main->RunStartItemClick();
      Window->MainTimerTimer();
    }
  }

  TPoint FragmentCentreOf(int node, int fragment) {
    return FragmentCentre(*Network().Nodes()[node]->Fragments()[fragment], node);
  }
};

// A double click as the desktop delivers it: press, release, double click (standing for the
// second press), release.
inline void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Answers every modal dialog, message box and editor as soon as it shows, while it lives.
class TEveryModalAnswerer {
 public:
  TEveryModalAnswerer() {
    Timer.setInterval(5);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++Answered;
        modal->close();
      }
    });
    Timer.start();
  }
  int Answered = 0;

 private:
  QTimer Timer;
};
