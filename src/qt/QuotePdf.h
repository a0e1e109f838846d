// The quote's printed pages written to a PDF file from the command line.
#pragma once

#include <string>
#include <vector>

#include "quote/DessinDevis.h"

// Starts the headless application, draws the quote on A4 pages of one PDF and writes it to `path`
// through a temporary file beside it. 0 when written; otherwise 2 with a French reason on standard
// error and the previous file as it was.
int writeQuotePdf(int& argc, char** argv, const DocumentDevis& doc, const std::string& path);
