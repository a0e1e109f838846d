// Reading a customer sheet's bytes from disk, with the checks a file chosen by the user needs.
#include "sheets/SheetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "sheets/AtomicFile.h"

bool readSheetFile(const std::string& path, std::string& bytes, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come: the check below
  // must refuse it at once. A regular file reads the same either way.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENOENT ? "fichier introuvable"
            : errno == EACCES || errno == EPERM ? "lecture refusée (droits du fichier ou du dossier)"
                                                : fileErrorReason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? fileErrorReason(EISDIR) : "ce n'est pas un fichier ordinaire";
    close(fd);
    return false;
  }
  if (st.st_size > static_cast<off_t>(kMaxSheetBytes)) {
    error = "le fichier est bien trop grand pour une fiche client (plus de 64 Kio)";
    close(fd);
    return false;
  }
  bytes.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EACCES || errno == EPERM) {
        error = "lecture refusée (droits du fichier ou du dossier)";
        close(fd);
        return false;
      }
      error = fileErrorReason(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > kMaxSheetBytes) {
      error = "le fichier est bien trop grand pour une fiche client (plus de 64 Kio)";
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}


std::string nomDeFichierClient(const std::string& client, const std::string& nomFiche) {
  std::string nom;
  for (char c : client) nom += (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                                c == '>' || c == '|' || static_cast<unsigned char>(c) < 32)
                                   ? ' '
                                   : c;
  while (!nom.empty() && (nom.back() == ' ' || nom.back() == '.')) nom.pop_back();
  while (!nom.empty() && nom.front() == ' ') nom.erase(0, 1);
  if (nom.empty()) nom = std::filesystem::path(nomFiche).stem().string();
  return nom.empty() ? "porte" : nom;
}
