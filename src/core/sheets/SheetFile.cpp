// Reading a customer sheet's bytes from disk, with the checks a file chosen by the user needs.
#include "sheets/SheetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sheets/AtomicFile.h"

namespace {

// A sheet is a few hundred bytes; anything this big is not one.
constexpr off_t kMaxSheetBytes = 16 << 20;

}  // namespace

bool readSheetFile(const std::string& path, std::string& bytes, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT ? "fichier introuvable" : fileErrorReason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? fileErrorReason(EISDIR) : "ce n'est pas un fichier ordinaire";
    close(fd);
    return false;
  }
  if (st.st_size > kMaxSheetBytes) {
    error = "le fichier est bien trop grand pour une fiche client";
    close(fd);
    return false;
  }
  bytes.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = fileErrorReason(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > static_cast<size_t>(kMaxSheetBytes)) {
      error = "le fichier est bien trop grand pour une fiche client";
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

