// One full repaint of a network window: all five panels drawn offscreen, on the default
// network and on nine nodes after a long self-organizing run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <memory>

#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/painter_canvas.h"
#include "ui/views/network_window_views.h"

namespace {

constexpr TPanel Panels[] = {TPanel::Network, TPanel::Fragments, TPanel::Clusters, TPanel::Response,
                             TPanel::Resource};

// The desktop program with its one network window, its timer stopped so only the benchmark
// drives it.
struct TProgram {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TMainForm> Main;
  TChildForm* Window = nullptr;

  TProgram() {
    Main = std::make_unique<TMainForm>(Settings, Random);
    Main->SetViewInstaller(InstallNetworkWindowViews);
    Main->show();
    Window = Main->ActiveNetworkWindow();
    Window->MainTimer->stop();
  }

  // Nine nodes, each new one linked to two others, then `ticks` ticks with auto demands for
  // every fragment and every self-organization operation on.
  void GrowAndReorganize(int ticks) {
    TSimulation& s = Window->Simulation();
    TNetwork& network = *s.Network;
    while (network.NodeIdCounter < TNetwork::MaxNodes) {
      TNode* node = network.AddNode(30 + 60 * (network.NodeIdCounter - 6), 90);
      network.AddLink(node, network.Nodes()[network.Nodes().size() - 2].get())->SetDelay(10);
      network.AddLink(node, network.Nodes()[0].get())->SetDelay(20);
    }
    s.RefreshModel();
    s.AutoDemands = true;
    s.SingleFragment = false;
    s.PartitioningEnabled = s.MigrationEnabled = s.CombiningEnabled = true;
    s.ReplicationEnabled = s.DestructionEnabled = true;
    Settings.SelfOrganizationEnabled = true;
    s.EnableSelfOrganization();
    for (int i = 0; i < ticks; ++i) {
      if (!s.IsRunning()) s.StartRun();
      s.Tick();
    }
    // A selected fragment and cluster, so every panel has its most to draw.
    s.SelectedNodeIndex = 0;
    s.SelectedFragmentIndex = network.Nodes()[0]->Fragments().empty() ? -1 : 0;
    s.SelectedClusterIndex = s.SelectedFragmentIndex == -1 ? -1 : 0;
  }

  int FragmentCount() const {
    int count = 0;
    for (const auto& node : Window->Simulation().Network->Nodes()) {
      count += static_cast<int>(node->Fragments().size());
    }
    return count;
  }
};

// The whole window drawn into an image, as the screen would show it after a repaint.
void RepaintWindow(benchmark::State& state, TProgram& program) {
  QImage image(program.Window->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    program.Window->RepaintViews();
    program.Window->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["fragments"] = program.FragmentCount();
}

// Only the five panels' own drawing: each paint handler once on an image canvas.
void PaintPanels(benchmark::State& state, TProgram& program) {
  QImage image(program.Window->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    for (TPanel panel : Panels) {
      QPainter painter(&image);
      TPainterCanvas canvas(painter);
      program.Window->PaintBox(panel)->PaintOn(canvas);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["fragments"] = program.FragmentCount();
}

// Made on first use and destroyed at the end of main, while the application object lives.
std::unique_ptr<TProgram> Default;
std::unique_ptr<TProgram> Grown;

TProgram& DefaultProgram() {
  if (!Default) Default = std::make_unique<TProgram>();
  return *Default;
}

TProgram& GrownProgram() {
  if (!Grown) {
    Grown = std::make_unique<TProgram>();
    Grown->GrowAndReorganize(500);
  }
  return *Grown;
}

void BM_RepaintWindow_DefaultNetwork(benchmark::State& state) {
  RepaintWindow(state, DefaultProgram());
}
void BM_RepaintWindow_NineNodesAfterSelfOrganizing(benchmark::State& state) {
  RepaintWindow(state, GrownProgram());
}
void BM_PaintPanels_DefaultNetwork(benchmark::State& state) {
  PaintPanels(state, DefaultProgram());
}
void BM_PaintPanels_NineNodesAfterSelfOrganizing(benchmark::State& state) {
  PaintPanels(state, GrownProgram());
}

BENCHMARK(BM_RepaintWindow_DefaultNetwork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintWindow_NineNodesAfterSelfOrganizing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintPanels_DefaultNetwork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintPanels_NineNodesAfterSelfOrganizing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Grown.reset();
  Default.reset();
  return 0;
}
