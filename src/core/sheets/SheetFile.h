// Reading a customer sheet's bytes from disk.
#pragma once

#include <string>

// Reads a whole sheet file; on failure `error` says why, in French. Refuses what is not a regular
// file and anything far bigger than a sheet.
bool readSheetFile(const std::string& path, std::string& bytes, std::string& error);
