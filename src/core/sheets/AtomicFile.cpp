// Atomic replacement of a file: temporary file, fsync, rename.
#include "sheets/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>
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

constexpr const char* kNotRegular =
    "ce n'est pas un fichier ordinaire (périphérique, tube ou prise) : indiquez un fichier à écrire";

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

std::string outputProblem(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat out {};
  if (stat(output.c_str(), &out) != 0) return {};  // a new file
  if (S_ISDIR(out.st_mode)) return fileErrorReason(EISDIR);
  if (!S_ISREG(out.st_mode)) return kNotRegular;
  for (const std::string& input : inputs) {
    struct stat in {};
    if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      return "c'est le fichier lu « " + input + " » : il serait remplacé par ce qui en est tiré";
  }
  return {};
}

bool writeOutputFile(const std::string& path, const std::string& bytes, const std::vector<std::string>& inputs,
                     std::string& error) {
  error = outputProblem(path, inputs);
  return error.empty() && writeFileAtomically(path, bytes, error);
}

bool flushStandardOutput(std::ostream& out, std::string& error) {
  errno = 0;
  out.flush();
  bool failed = !out;
  int errnum = errno;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    failed = true;
    if (errno != 0) errnum = errno;
  }
  if (!failed) return true;
  error = errnum != 0 ? fileErrorReason(errnum) : "erreur d'écriture";
  return false;
}

bool writeFileAtomically(const std::string& given, const std::string& bytes, std::string& error) {
  error.clear();
  if (given.empty() || given.back() == '/') {
    error = fileErrorReason(EINVAL);
    return false;
  }
  // Through a link, the file it points to is replaced and the link stays. A link into /proc or
  // /dev (/dev/stdout) names no file that can be replaced.
  std::string path = given;
  struct stat link {};
  if (lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    auto system = [](const std::string& p) { return p.rfind("/proc/", 0) == 0 || p.rfind("/dev/", 0) == 0; };
    char* real = realpath(given.c_str(), nullptr);
    if (real) {
      path = real;
      free(real);
    }
    if (system(given) || system(path)) {
      error = kNotRegular;
      return false;
    }
  }
  // Renaming over a device or a FIFO would put a plain file in its place.
  if (std::string problem = outputProblem(path, {}); !problem.empty()) {
    error = problem;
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
