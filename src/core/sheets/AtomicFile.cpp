// Atomic replacement of a file: temporary file, fsync, rename.
#include "sheets/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file gets from the process's umask (mkstemp creates it private).
mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string fileErrorReason(int errnum) {
  switch (errnum) {
    case EACCES:
    case EPERM:
      return "accès refusé (dossier ou fichier protégé en écriture)";
    case EROFS:
      return "le support est en lecture seule";
    case ENOSPC:
      return "disque plein";
#ifdef EDQUOT
    case EDQUOT:
      return "quota d'espace disque dépassé";
#endif
    case EFBIG:
      return "fichier trop grand pour le support";
    case ENOENT:
      return "dossier introuvable";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case EISDIR:
      return "le nom désigne un dossier";
    case ENAMETOOLONG:
      return "nom de fichier trop long";
    case EINVAL:
      return "nom de fichier refusé";
    case EEXIST:
      return "un fichier de ce nom existe déjà";
    case EBUSY:
      return "fichier ou dossier occupé";
    case EIO:
      return "erreur d'entrée-sortie du disque";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case ELOOP:
      return "trop de liens symboliques dans le chemin";
    case EXDEV:
      return "le fichier temporaire et la cible sont sur des supports différents";
    default: {
      std::string text = "erreur système ";
      text += std::to_string(errnum);
      return text;
    }
  }
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  error.clear();
  if (path.empty() || path.back() == '/') {
    error = fileErrorReason(EINVAL);
    return false;
  }
  const std::string folder = folderOf(path);
  // The temporary name is hidden, and short enough to be valid wherever the final name is.
  std::string pattern = folder + "/." + nameOf(path).substr(0, 64) + ".tmp-XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');

  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = fileErrorReason(errno);
    return false;
  }
  auto fail = [&](int errnum) {
    if (fd >= 0) close(fd);
    unlink(temp.data());
    error = fileErrorReason(errnum);
    return false;
  };

  // The replacement keeps the permissions of the file it replaces.
  struct stat old {};
  mode_t mode = stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : newFileMode();
  if (fchmod(fd, mode) != 0) return fail(errno);

  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return fail(errno);
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (rename(temp.data(), path.c_str()) != 0) return fail(errno);

  // The rename itself reaches the disk with the folder; a folder that refuses fsync loses nothing.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
