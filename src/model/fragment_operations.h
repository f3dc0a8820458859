#pragma once

// Helpers of the data operations that change where and in which shape fragments live. The
// operations themselves are members of TFragment (model/fragment.h).

// The processor level of a node: the number of integer halvings of its processor count before
// it reaches 1 (0 for one processor, 10 for 1024). Both comparison tests scale their
// threshold by e^(-level/16), so fragments on nodes with many processors are split more
// readily and merged less readily.
int ProcessorLevel(int processors);

// The demand difference at or above which two clusters of a fragment on a node with
// `processors` processors are no longer similar.
double ScaledPartitioningThreshold(double partitioningThreshold, int processors);

// The demand difference at or above which two fragments on a node with `processors`
// processors can no longer be combined: (100 - combiningThreshold) scaled like above.
double ScaledCombiningThreshold(double combiningThreshold, int processors);
