// Reading a customer sheet's bytes from disk.
#pragma once

#include <string>

// Reads a whole sheet file; on failure `error` says why, in French. Refuses what is not a regular
// file (a FIFO or a device is refused at once, never waited on) and anything over 64 KiB.
bool readSheetFile(const std::string& path, std::string& bytes, std::string& error);
