// The thread budget of kiv analyze: how many threads one analysis may use,
// and what each part of it gets. Decided from the processors, the analyses
// run at once and the settings alone, never from the machine's load, so
// that the same command makes the same threads.
#pragma once

#include "tools/analysis/analysis.h"

namespace kiv::tool::analysis {

struct ThreadBudget {
  int threads = 1;  // the analysis's share, its own thread included
  // The peaks' container: on the analysis thread, on a thread of its own,
  // or so with its transforms made ahead on another.
  PitchThreads pitch = PitchThreads::kNone;
  // With the peaks' threads and a formatting thread besides: the main
  // container's objects on a thread of their own.
  MainObjects main_objects = MainObjects::kHere;
  // Row-formatting threads beside the analysis thread (0: the rows are
  // formatted and written on it); the JSON table's columns at the end.
  int formatters = 0;
};

// The processors this process may run on (its affinity), at least 1.
int usable_processors();

// The budget of one of `analyses` analyses run at once on `processors`.
// threads > 0 is the share asked for (kiv analyze --threads); 0 shares the
// processors out, at least one each. The share goes first to the peaks'
// container, when there is one: a thread of its own, and a second for its
// transforms where its frames are 16 times the main ones or longer (its
// windows and transforms alone then take about as long as the main frames
// with their rows); then, when two are left, a thread for the main
// container's objects; then, when two are still left, a second thread for
// the peaks' transforms (each takes every other frame); what is left, up to
// three, formats rows.
ThreadBudget thread_budget(int processors, int analyses, int threads,
                           const AnalysisSettings& settings);

}  // namespace kiv::tool::analysis
