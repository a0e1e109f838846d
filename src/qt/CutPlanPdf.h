// The cutting plan's printed pages and the pieces' labels written to PDF files from the command line.
#pragma once

#include <string>
#include <vector>

#include "cutplan/DessinPlan.h"

// Starts the headless application, draws every page of `plan` on A4 pages of one PDF written to
// `path` and, when `labels` names a file, the pieces' labels on A4 sheets of labels to that one;
// each through a temporary file beside it. Refuses an output that is one of `inputs` or a special
// file. 0 when written; otherwise 2 with a French reason on standard error and the previous file
// as it was.
int writeCutPlanPdf(int& argc, char** argv, const PlanDebit& plan, const std::string& fiches, const std::string& path,
                    const std::vector<std::string>& inputs, bool force = false, const std::string& labels = {});
