/*
 * Lets a test run view controllers without a real window, reading the effects back from public
 * counters, strings and lists. Each view has its own overlay canvas, and repainting the view
 * clears it, so an overlay holds only what was drawn since the last repaint. TViewFixture sets
 * such a host beside a simulation that already has a network; the two are not connected here.
 */
#pragma once

// A network window stand-in for the views' controllers: it records what they ask of the
// window and draws their transient details on recording canvases.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/views/view_host.h"

class TFakeViewHost : public TViewHost {
 public:
  TViewPalette Palette() const override { return {}; }
  // There are three panels, 0 to 2; at() throws std::out_of_range for another index.
  void SetStatusText(int panel, const std::string& text) override { Status.at(panel) = text; }
  void UpdateMenuItems() override { ++MenuRefreshes; }
  void SetNetworkCaption(const std::string& caption) override { NetworkCaption = caption; }
  void SetNetworkGroupBoxHeight(int height) override { NetworkGroupBoxHeight = height; }
  int NetworkViewWidth() const override { return 228; }
  // Follows the last height set for the group box: the initial 187 gives 157.
  int NetworkViewHeight() const override { return NetworkGroupBoxHeight - 30; }
  int FragmentsViewWidth() const override { return 557; }
  int FragmentsViewHeight() const override { return 431; }
  void SetFragmentsCursor(TCursorShape shape) override { Cursor = shape; }
  void RepaintNetworkView() override {
    ++NetworkRepaints;
    NetworkOverlay.Clear();
  }
  void RepaintFragmentsView() override {
    ++FragmentsRepaints;
    FragmentsOverlay.Clear();
  }
  void RepaintClustersView() override {
    ++ClustersRepaints;
    ClustersOverlay.Clear();
  }
  void DrawOverNetworkView(const std::function<void(Canvas&)>& draw) override {
    draw(NetworkOverlay);
  }
  void DrawOverFragmentsView(const std::function<void(Canvas&)>& draw) override {
    draw(FragmentsOverlay);
  }
  void DrawOverClustersView(const std::function<void(Canvas&)>& draw) override {
    draw(ClustersOverlay);
  }
  // No editor opens, so the call returns at once. Dialogs keeps the calls in order; a node with Id
  // 3 adds "node 3".
  void EditNode(TNode& node) override { Dialogs.push_back("node " + std::to_string(node.Id)); }
  void EditLink(TLink& link) override { Dialogs.push_back("link " + std::to_string(link.Id)); }
  void EditMigrationModel(TFragment& fragment) override {
    Dialogs.push_back("migration " + std::to_string(FragmentId(fragment)));
    // Runs before the controller's call returns, so a test can act as if the editor were still
    // open. An empty function is skipped.
    if (DuringMigrationEditor) DuringMigrationEditor();
  }
  void EditReplicationModel(TFragment& fragment) override {
    Dialogs.push_back("replication " + std::to_string(FragmentId(fragment)));
  }
  void ShowClusterMessage(const std::string& text) override { Dialogs.push_back(text); }
  void ShowNodeBars(int slot, int demand, int updateLevel) override {
    // Slots run from 0 to 8, and at() throws beyond them.
    Bars.at(slot) = {true, demand, updateLevel};
  }
  // Puts each slot back to invisible with zero demand and update level.
  void HideNodeBars() override { Bars.fill({}); }
  void ToggleClustersPanel() override { ClustersPanelVisible = !ClustersPanelVisible; }

  struct TBar {
    bool Visible = false;
    int Demand = 0;
    int UpdateLevel = 0;
  };

  std::array<std::string, 3> Status;
  int MenuRefreshes = 0;
  std::string NetworkCaption;
  int NetworkGroupBoxHeight = 187;
  TCursorShape Cursor = TCursorShape::Default;
  int NetworkRepaints = 0;
  int FragmentsRepaints = 0;
  int ClustersRepaints = 0;
  TRecordingCanvas NetworkOverlay;
  TRecordingCanvas FragmentsOverlay;
  TRecordingCanvas ClustersOverlay;
  std::vector<std::string> Dialogs;
  std::function<void()> DuringMigrationEditor;
  std::array<TBar, 9> Bars{};
  bool ClustersPanelVisible = true;

 private:
  static int FragmentId(const TFragment& fragment);
};

// A network window's simulation with the default network, and the fake window around it.
struct TViewFixture {
  TSimulationSettings Settings;
  TRandom Random;
  // Settings and Random are declared above because members are built in declaration order and the
  // simulation is given both.
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
  TFakeViewHost Host;

  // Creates the network up front, so Network() has something to dereference from the start.
  TViewFixture() { Simulation.NewNetwork(); }
  TNetwork& Network() { return *Simulation.Network; }
};

#include "model/fragment.h"

// Defined after fragment.h is included, since reading Id needs the complete type. It is inline so
// that several source files can include this header.
inline int TFakeViewHost::FragmentId(const TFragment& fragment) {
  return fragment.Id;
}
