// The customer sheet (*.des) format: its 85 fields, the lenient reader and the writer.
// Pure functions over bytes and a DoorModel, with no file, dialog or window involved.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/DoorModel.h"

enum class SheetKind { Text, Number, Integer };

// One stored field: its name, its kind, the line it is written on (1 to 21) and where it lives.
struct SheetField {
  const char* name;
  SheetKind kind;
  int line;
  std::string DoorModel::*text = nullptr;
  double DoorModel::*number = nullptr;
  int16_t DoorModel::*integer = nullptr;
};

constexpr size_t kSheetFieldCount = 85;
constexpr int kSheetLineCount = 21;

// The 85 fields in file order.
const std::array<SheetField, kSheetFieldCount>& sheetFields();

// A value as read or stored: UTF-8 text, number or 16-bit integer.
using SheetValue = std::variant<std::string, double, int16_t>;

SheetValue fieldValue(const DoorModel& m, const SheetField& field);

// What the reader got from a file. The values are taken in sequence, the 85 fields over and over
// while data remains, so each field holds the last value read for it; a value that cannot be read
// stops the reading there, and the fields after it keep no value.
struct SheetValues {
  std::array<std::optional<SheetValue>, kSheetFieldCount> fields;
  size_t valuesRead = 0;
  // Why the reading stopped before the end of the data (empty when it did not).
  std::string error;
  // What the user should know about the reading, in French: fewer values than a sheet holds,
  // bytes that no sheet contains, texts cut. Empty for a sound sheet.
  std::vector<std::string> warnings;
};

// The longest text a field keeps, in characters; a longer one is cut and the cut is warned of.
constexpr size_t kSheetTextMax = 255;

// Reads a sheet leniently: texts quoted or bare, numbers with a period ("12.5", ".5"), values
// separated by commas or line ends wherever these fall. Texts are Windows-1252, except in a file
// that is valid UTF-8 throughout and holds non-ASCII bytes (a modern editor's save), read as
// UTF-8; a UTF-8 byte-order mark is skipped.
SheetValues parseSheet(std::string_view bytes);

// Puts the values read into the model; fields without a value keep theirs.
void applySheet(const SheetValues& values, DoorModel& m);

// The 21 lines of a sheet, each ended by CR LF, in Windows-1252. A double quote in a text is written
// as an apostrophe, a line break as a space and a character outside Windows-1252 as "?".
std::string formatSheet(const DoorModel& m);

// A character of the design's texts that the sheet cannot keep, and what the sheet holds instead.
struct CharacterNotKept {
  std::string character, becomes;  // UTF-8
};
// The characters that formatSheet changes, each once, in the order the texts give them.
std::vector<CharacterNotKept> charactersNotKept(const DoorModel& m);
// The same, for a message: "« Ł » devient « ? », « \" » devient « ' »".
std::string describeCharactersNotKept(const std::vector<CharacterNotKept>& list);

// The design the program starts with when no default sheet can be read.
std::string_view builtInDefaultSheet();
