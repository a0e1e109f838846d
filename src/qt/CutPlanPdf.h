// The cutting plan's printed pages written to a PDF file from the command line.
#pragma once

#include <string>
#include <vector>

#include "cutplan/DessinPlan.h"

// Starts the headless application, draws every page of `plan` on A4 pages of one PDF and writes
// it to `path` through a temporary file beside it. Refuses an output that is one of `inputs` or a
// special file. 0 when written; otherwise 2 with a French reason on standard error and the
// previous file as it was.
int writeCutPlanPdf(int& argc, char** argv, const PlanDebit& plan, const std::string& fiches, const std::string& path,
                    const std::vector<std::string>& inputs, bool force = false);
