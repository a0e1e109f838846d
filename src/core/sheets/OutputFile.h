// A file that another writer (a PDF printer, an SVG generator, a DXF library) fills by its name:
// it writes into a temporary file beside the target, and only a checked, complete file replaces it.
#pragma once

#include <string>

class OutputFile {
 public:
  // Creates the temporary file in the folder of `target`; ok() tells whether that worked.
  explicit OutputFile(std::string target);
  // A file never committed is removed: the target stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& target() const { return target_; }
  // Where the writer writes.
  const std::string& temporary() const { return temporary_; }
  // Why the file could not be created, written or put in place: "Impossible d'écrire le fichier
  // « … » : disque plein." Empty while all is well.
  const std::string& error() const { return error_; }

  // Checks that the writer left something, flushes it to the disk and renames it over the target
  // (which keeps its permissions). False with error() set, and the temporary file removed, when
  // any step fails or when `complete` is false (the writer reported a failure).
  bool commit(bool complete = true);
  // Gives up: removes the temporary file, with `reason` as the error.
  void abandon(const std::string& reason);

 private:
  void fail(const std::string& reason);
  std::string target_, temporary_, error_;
  bool done_ = false;
};
