// Writing a whole file so that a failed or interrupted write never damages the file it replaces.
#pragma once

#include <string>

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk and renames it
// over `path`. On failure the previous file (if any) is untouched, no temporary file is left, and
// `error` holds the reason in French ("accès refusé", "disque plein" …).
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// The reason for a failed file operation, in French, from its errno value.
std::string fileErrorReason(int errnum);
