#pragma once

#include <vector>

#include "app/experiment/run_figures.h"
#include "app/experiment/run_record.h"

struct TPlannedRun;

// A finished run as the merge of an experiment reads it back from its record.
struct TCollectedRun {
  const TPlannedRun* Run = nullptr;
  TRunRecord Record;
  std::vector<TTickTraceRow> Rows;
  TRunFigures Figures;
};
