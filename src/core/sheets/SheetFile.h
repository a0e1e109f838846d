// Reading a customer sheet's bytes from disk; the name a file of the customer's is proposed under.
#pragma once

#include <cstddef>
#include <string>

// A sheet is a few hundred bytes; anything this big is not one, and reading it would only turn
// megabytes of garbage into texts the windows and pages then have to lay out.
constexpr std::size_t kMaxSheetBytes = 64 << 10;
// The name of the default sheet, in the user's folder (written) and the program's (shipped).
inline constexpr const char* kDefaultSheetName = "ParamQMB01.des";

// Reads a whole sheet file; on failure `error` says why, in French. Refuses what is not a regular
// file (a FIFO or a device is refused at once, never waited on) and anything over 64 KiB.
bool readSheetFile(const std::string& path, std::string& bytes, std::string& error);

// The customer's name as a file name, without extension: what a file name cannot hold becomes a
// blank. Without a customer, the stem of the sheet's own name; without either, "porte".
std::string nomDeFichierClient(const std::string& client, const std::string& nomFiche);
