// The one way the program writes a file: a temporary file beside the target, checked, flushed to the
// disk and renamed over it, so that a failed or interrupted write never damages the file it replaces.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Which targets a write accepts.
enum class WriteRule {
  // A file the user named: through a symbolic link the file it points to is replaced and the link
  // kept, as a text editor does.
  FollowLink,
  // One of the program's own files (the recovery copy, the settings): a link or anything that is
  // not a regular file at its place is refused, never followed.
  OwnFile,
};

// A file that the program or another writer (a PDF printer, an SVG generator, a DXF library)
// fills: the filling goes into a temporary file beside the target, and only a checked, complete
// file replaces it.
class OutputFile {
 public:
  // Creates the temporary file in the folder of `target`'s real place; ok() tells whether that
  // worked. A device, a FIFO, a folder or a link into /proc or /dev is refused.
  explicit OutputFile(std::string target, WriteRule rule = WriteRule::FollowLink);
  // A file never committed is removed: the target stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& target() const { return target_; }
  // Where a writer that opens the file by its name writes. Always valid UTF-8, so that a writer
  // converting it to its own string type (Qt does) opens this very file.
  const std::string& temporary() const { return shown_; }
  // Why the file could not be created, written or put in place: "Impossible d'écrire le fichier
  // « … » : disque plein." Empty while all is well.
  const std::string& error() const { return error_; }
  // The same reason alone: "disque plein".
  const std::string& reason() const { return reason_; }

  // Writes `bytes` into the temporary file, every write checked.
  bool write(const std::string& bytes);
  // Checks that the writer left something (unless `mayBeEmpty`), flushes it to the disk and
  // renames it over the target (which keeps its permissions). False with error() set, and the
  // temporary file removed, when any step fails or when `complete` is false (the writer reported
  // a failure).
  bool commit(bool complete = true, bool mayBeEmpty = false);
  // The checks and the flush of commit, without the rename: files that go together (a sheet's
  // pages) are each made ready, then renamed one after the other, so that a failure leaves none.
  bool ready(bool complete = true, bool mayBeEmpty = false);
  // Gives up: removes the temporary file, with `reason` as the error.
  void abandon(const std::string& reason);

 private:
  void fail(const std::string& reason);
  std::string target_, real_, temporary_, shown_, error_, reason_;
  int folderFd_ = -1;
  bool done_ = false;
  bool ready_ = false;
  int signalSlot_ = -1;  // where the temporary file is known to the signal handler
};

// From here on, the temporary files being filled are removed when the program is ended by SIGTERM,
// SIGINT or SIGHUP (Ctrl+C in a long batch), which then ends it as the signal would have.
void removeTemporaryFilesOnSignals();
// Removes from `folder` the temporary files an earlier run of this program left there when it was
// killed outright: only this user's, in this program's naming, of a process that is no longer
// running. Another program's files, or those of a run still going, stay.
void removeStaleTemporaryFiles(const std::string& folder);

// Writes `bytes` through an OutputFile and commits it; on failure the previous file (if any) is
// untouched, no temporary file is left, and `error` holds the reason in French ("accès refusé",
// "disque plein" …).
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         WriteRule rule = WriteRule::FollowLink);

// Fills a temporary file that an OutputFile made (by its temporary() name), every write checked;
// `error` says why it failed, in French.
bool fillFile(const std::string& temporary, const std::string& bytes, std::string& error);

// The file a write to `path` replaces: the path itself, or through its links the file they lead to
// (which need not exist yet). Empty when no file may be written there (a device, a folder, a loop).
std::string outputTarget(const std::string& path);

// What tells one file from another for a command that writes several: the device and inode of an
// existing file, otherwise the absolute path of its real place, letter case folded (a case-blind
// disk takes "X.pdf" and "x.pdf" for one file). Two outputs or an output and an input with the same
// identity are one file.
std::string fileIdentity(const std::string& path);

// Why `output` must not be written by a command that reads `inputs`, in French; empty when it may.
// Refused: one of the inputs (the same file by device and inode, through any link), and an existing
// target that is not a regular file.
std::string outputProblem(const std::string& output, const std::vector<std::string>& inputs);

// True when `path` (through its links) is an existing file whose mode lets no one write it (chmod
// 444): the command line replaces it only when told to (--force), the windows ask first, as cp does.
bool writeProtected(const std::string& path);
// The command line's reason for leaving such a file alone.
inline constexpr const char* kWriteProtected = "le fichier est protégé en écriture ; --force le remplace";

// An output of a command: refused as `outputProblem` says, otherwise written atomically. A link is
// followed, so the file it points to is replaced and the link kept.
bool writeOutputFile(const std::string& path, const std::string& bytes, const std::vector<std::string>& inputs,
                     std::string& error);

// Why one of the program's own files at `path` must not be read or written, in French; empty when
// it is a regular file or absent. A link is refused even when it points to a regular file.
std::string ownFileProblem(const std::string& path);

// Reads one of the program's own files whole: refused, with the reason, when it is a link or not
// a regular file (a FIFO is refused at once, never waited on) or larger than `limit` bytes. An
// absent file reads as empty and is no failure.
bool readOwnFile(const std::string& path, std::string& bytes, std::string& error, std::size_t limit = 1 << 20);

// Flushes what was written to standard output through `out` and stdio; false, with the reason in
// French, when any of it could not be written (a full disk, a file-size limit).
bool flushStandardOutput(std::ostream& out, std::string& error);

// The reason for a failed file operation, in French, from its errno value.
std::string fileErrorReason(int errnum);
