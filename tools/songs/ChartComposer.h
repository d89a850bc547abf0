#pragma once

#include "ChartPlan.h"
#include "ComposedChart.h"

namespace orbeat::songs {

// Composes a chart from its plan row: phrases of weighted rhythm cells, an empty bar after the
// phrases that end in a freeze, and holds and forced corners spread evenly over the notes. The same
// row always gives the same chart.
class ChartComposer {
public:
    // Throws std::runtime_error when no seed in a fixed range meets every figure of the row.
    static ComposedChart Compose(const ChartPlanEntry& entry);

    // Bars of intro before the first note.
    static constexpr int IntroBars = 2;
};

} // namespace orbeat::songs
