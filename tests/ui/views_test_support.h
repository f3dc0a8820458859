#pragma once

// Helpers shared by the views' tests: a model to draw and a look into recorded drawings.

#include <memory>
#include <string>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "ui/toolkit/recording_canvas.h"

// The program-wide settings and random source with a network built on them.
struct TModelFixture {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TNetwork> Network;

  explicit TModelFixture(TNetwork::TContent content = TNetwork::TContent::DefaultNetwork)
      : Network(std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels(), content)) {
    if (!Network->IsEmpty()) {
      Network->UpdateLinkUtilizations();
      Network->ComputeShortestPaths();
    }
  }
};

// The texts drawn at (x, y), in drawing order.
inline std::vector<const TCanvasCall*> TextsAt(const TRecordingCanvas& canvas, int x, int y) {
  std::vector<const TCanvasCall*> found;
  for (const TCanvasCall& call : canvas.Calls()) {
    if (call.Kind == TCanvasCall::TKind::TextOut && call.X1 == x && call.Y1 == y) {
      found.push_back(&call);
    }
  }
  return found;
}

// The last text drawn at (x, y), or null.
inline const TCanvasCall* TextAt(const TRecordingCanvas& canvas, int x, int y) {
  const std::vector<const TCanvasCall*> found = TextsAt(canvas, x, y);
  return found.empty() ? nullptr : found.back();
}

// Index in the recording of the first call of a kind, or -1.
inline int FirstIndexOf(const TRecordingCanvas& canvas, TCanvasCall::TKind kind) {
  const auto& calls = canvas.Calls();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Kind == kind) return static_cast<int>(i);
  }
  return -1;
}

inline int LastIndexOf(const TRecordingCanvas& canvas, TCanvasCall::TKind kind) {
  const auto& calls = canvas.Calls();
  for (int i = static_cast<int>(calls.size()) - 1; i >= 0; --i) {
    if (calls[i].Kind == kind) return i;
  }
  return -1;
}
