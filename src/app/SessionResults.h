#pragma once

#include "app/CommandLine.h"

namespace orbeat {

// What a run does with the results of its plays (orbeat --result-json, --exit-after-result): every play's
// result rewrites the result file with that play's number in the run, and the first one can end the run,
// with exit code 1 and a message for each of the result, the progress and the settings that is not saved.
class SessionResults {
public:
    // Listens to the results of the plays when the options ask for it. Call once per run.
    static void Prepare(const CommandLineOptions& options);
};

} // namespace orbeat
