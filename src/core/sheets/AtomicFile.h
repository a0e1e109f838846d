// Writing a whole file so that a failed or interrupted write never damages the file it replaces.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk and renames it
// over `path`. On failure the previous file (if any) is untouched, no temporary file is left, and
// `error` holds the reason in French ("accès refusé", "disque plein" …).
// A target that exists and is not a regular file (a device such as /dev/full, a FIFO, a folder) is
// refused: it cannot be replaced without destroying it.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Why `output` must not be written by a command that reads `inputs`, in French; empty when it may.
// Refused: one of the inputs (the same file by device and inode, through any link), and an existing
// target that is not a regular file.
std::string outputProblem(const std::string& output, const std::vector<std::string>& inputs);

// An output of a command: refused as `outputProblem` says, otherwise written atomically. A link is
// followed, so the file it points to is replaced and the link kept.
bool writeOutputFile(const std::string& path, const std::string& bytes, const std::vector<std::string>& inputs,
                     std::string& error);

// Flushes what was written to standard output through `out` and stdio; false, with the reason in
// French, when any of it could not be written (a full disk, a file-size limit).
bool flushStandardOutput(std::ostream& out, std::string& error);

// The reason for a failed file operation, in French, from its errno value.
std::string fileErrorReason(int errnum);
