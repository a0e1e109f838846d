// Atomic replacement of a file: temporary file beside the target's real place, fsync, rename.
#include "sheets/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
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

bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (n == 3) {
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return false;
    }
    if (n == 4) {
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xF0 && d < 0x90) || c > 0xF4 || (c == 0xF4 && d >= 0x90)) return false;
    }
    i += n;
  }
  return true;
}

// The temporary file's name keeps only plain characters of the target's: whatever the target is
// called, the writers that take the name as text get exactly this file.
std::string plainName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out;
}

bool systemPath(const std::string& p) { return p.rfind("/proc/", 0) == 0 || p.rfind("/dev/", 0) == 0; }

constexpr const char* kNotRegular =
    "ce n'est pas un fichier ordinaire (périphérique, tube ou prise) : indiquez un fichier à écrire";
// The same of one of the program's own files, which the user did not name.
constexpr const char* kOwnNotRegular = "ce n'est pas un fichier ordinaire (périphérique, tube ou prise)";
constexpr const char* kLink =
    "c'est un lien symbolique : le programme ne lit ni n'écrit ses propres fichiers à travers un lien";

// The file a write to `given` replaces: itself, or through links the file they lead to (which need
// not exist yet). Empty, with the reason, when it must not be written.
std::string realTarget(const std::string& given, WriteRule rule, std::string& reason) {
  std::string path = given;
  struct stat st {};
  int hops = 0;
  while (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (rule == WriteRule::OwnFile) {
      reason = kLink;
      return {};
    }
    if (++hops > 40) {
      reason = fileErrorReason(ELOOP);
      return {};
    }
    std::vector<char> buf(4096);
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) {
      reason = fileErrorReason(errno);
      return {};
    }
    std::string to(buf.data(), static_cast<size_t>(n));
    path = to.empty() || to[0] == '/' ? to : folderOf(path) + "/" + to;
    // A link into /proc or /dev (/dev/stdout) names no file that can be replaced.
    if (systemPath(path)) {
      reason = kNotRegular;
      return {};
    }
  }
  if (path.empty() || path.back() == '/') {
    reason = fileErrorReason(EINVAL);
    return {};
  }
  // Renaming over a device or a FIFO would put a plain file in its place.
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      reason = fileErrorReason(EISDIR);
      return {};
    }
    if (!S_ISREG(st.st_mode)) {
      reason = rule == WriteRule::OwnFile ? kOwnNotRegular : kNotRegular;
      return {};
    }
  }
  return path;
}

// The temporary files being filled, for a signal handler to remove: fixed slots (a handler may not
// allocate or lock), each free (0), being set (1) or holding a path (2).
struct TemporarySlot {
  std::atomic<int> state{0};
  char path[4096];
};
constexpr int kTemporarySlots = 512;
TemporarySlot temporarySlots[kTemporarySlots];

int rememberTemporary(const std::string& path) {
  if (path.size() >= sizeof temporarySlots[0].path) return -1;
  for (int i = 0; i < kTemporarySlots; ++i) {
    int free = 0;
    if (!temporarySlots[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(temporarySlots[i].path, path.c_str(), path.size() + 1);
    temporarySlots[i].state.store(2);
    return i;
  }
  return -1;  // more than the slots hold: the next run removes it
}

void forgetTemporary(int& slot) {
  if (slot >= 0) temporarySlots[slot].state.store(0);
  slot = -1;
}

extern "C" void removeTemporariesAndEnd(int signal) {
  for (TemporarySlot& slot : temporarySlots)
    if (slot.state.load() == 2) unlink(slot.path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Why a writer that does not say why (a library's own file stream) could not finish its file: the
// file reached the process's size limit, or the disk is full, or no more is known.
std::string unfinishedReason(const std::string& temporary) {
  struct stat st {};
  struct rlimit limit {};
  if (stat(temporary.c_str(), &st) == 0 && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)
    return fileErrorReason(EFBIG);
  struct statvfs disk {};
  if (statvfs(folderOf(temporary).c_str(), &disk) == 0 && disk.f_bavail == 0) return fileErrorReason(ENOSPC);
  return "l'écriture n'a pas pu être terminée";
}

// The part of a temporary file's name that says which process made it: ".tmp-PID-".
std::string temporaryMark() { return ".tmp-" + std::to_string(getpid()) + "-"; }

}  // namespace

void removeTemporaryFilesOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void removeStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const uid_t me = getuid();
  while (dirent* entry = readdir(dir)) {
    // ".NAME.tmp-PID-XXXXXX[.ext]", as OutputFile names them.
    const std::string name = entry->d_name;
    if (name.size() < 2 || name[0] != '.') continue;
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0) continue;
    size_t at = mark + 5, digits = 0;
    while (at + digits < name.size() && std::isdigit(static_cast<unsigned char>(name[at + digits]))) ++digits;
    if (digits == 0 || digits > 9 || at + digits + 7 > name.size() || name[at + digits] != '-') continue;
    const std::string rest = name.substr(at + digits + 7);
    if (!rest.empty() && (rest[0] != '.' || rest.find('/') != std::string::npos)) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name.substr(at, digits)));
    // A run still going keeps its files.
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
      continue;
    unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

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
    case ENXIO:
    case ENODEV:
      return "le périphérique n'est pas disponible";
    case ETXTBSY:
      return "le fichier est en cours d'utilisation";
    case EOVERFLOW:
      return "fichier trop grand pour être lu";
    case EAGAIN:
      return "la ressource est momentanément indisponible";
    case EBADF:
      return "le fichier n'est pas ouvert (sortie fermée)";
    default: {
      std::string text = "erreur système ";
      text += std::to_string(errnum);
      return text;
    }
  }
}

OutputFile::OutputFile(std::string target, WriteRule rule) : target_(std::move(target)) {
  if (target_.empty() || target_.back() == '/') {
    fail(fileErrorReason(EINVAL));
    return;
  }
  std::string reason;
  real_ = realTarget(target_, rule, reason);
  if (real_.empty()) {
    fail(reason);
    return;
  }
  // Hidden and short, and with the target's extension: some writers decide their format by it.
  const std::string name = plainName(nameOf(real_));
  std::string ext;
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0 && name.size() - dot <= 8)
    ext = name.substr(dot);
  const std::string folder = folderOf(real_);
  // The process's number in the name tells a run still going from a killed one's leftovers.
  std::string pattern = folder + "/." + name.substr(0, 64) + temporaryMark() + "XXXXXX" + ext;
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkostemps(temp.data(), static_cast<int>(ext.size()), O_CLOEXEC);
  if (fd < 0) {
    fail(fileErrorReason(errno));
    return;
  }
  temporary_ = temp.data();
  signalSlot_ = rememberTemporary(temporary_);
  close(fd);
  shown_ = temporary_;
  if (!validUtf8(folder)) {
    // A folder whose name is no text is reached through a handle on it, named in plain digits.
    folderFd_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
      fail(fileErrorReason(errno));
      return;
    }
    shown_ = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + nameOf(temporary_);
  }
}

OutputFile::~OutputFile() {
  if (!done_ && !temporary_.empty()) unlink(temporary_.c_str());
  forgetTemporary(signalSlot_);
  if (folderFd_ >= 0) close(folderFd_);
}

void OutputFile::fail(const std::string& reason) {
  reason_ = reason;
  error_ = "Impossible d'écrire le fichier « " + target_ + " » : " + reason + ".";
  if (!temporary_.empty()) unlink(temporary_.c_str());
  forgetTemporary(signalSlot_);
  temporary_.clear();
  shown_.clear();
  done_ = true;
}

void OutputFile::abandon(const std::string& reason) { fail(reason); }

bool OutputFile::write(const std::string& bytes) {
  if (!ok()) return false;
  std::string reason;
  if (fillFile(temporary_, bytes, reason)) return true;
  fail(reason);
  return false;
}

bool OutputFile::commit(bool complete, bool mayBeEmpty) {
  if (!ready(complete, mayBeEmpty)) return false;
  if (rename(temporary_.c_str(), real_.c_str()) != 0) {
    fail(fileErrorReason(errno));
    return false;
  }
  forgetTemporary(signalSlot_);
  done_ = true;
  // The rename reaches the disk with its folder; a folder that refuses fsync loses nothing.
  int dir = open(folderOf(real_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool OutputFile::ready(bool complete, bool mayBeEmpty) {
  if (!ok()) return false;
  if (ready_) return true;
  if (!complete) {
    fail(unfinishedReason(temporary_));
    return false;
  }
  int fd = open(temporary_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    fail(fileErrorReason(errno));
    return false;
  }
  struct stat written {};
  if (fstat(fd, &written) != 0 || (written.st_size == 0 && !mayBeEmpty)) {
    close(fd);
    fail("le fichier produit est vide");
    return false;
  }
  // The replacement keeps the permissions of the file it replaces; a new one gets the umask's.
  struct stat old {};
  const mode_t mode = stat(real_.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : newFileMode();
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) {
    int e = errno;
    close(fd);
    fail(fileErrorReason(e));
    return false;
  }
  if (close(fd) != 0) {
    fail(fileErrorReason(errno));
    return false;
  }
  ready_ = true;
  return true;
}

bool fillFile(const std::string& temporary, const std::string& bytes, std::string& error) {
  int fd = open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = fileErrorReason(errno);
    return false;
  }
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = fileErrorReason(errno);
      close(fd);
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    error = fileErrorReason(errno);
    return false;
  }
  return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error, WriteRule rule) {
  error.clear();
  OutputFile out(path, rule);
  if (out.write(bytes) && out.commit(true, true)) return true;
  error = out.reason();
  return false;
}

std::string ownFileProblem(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : fileErrorReason(errno);
  if (S_ISLNK(st.st_mode)) return kLink;
  if (S_ISDIR(st.st_mode)) return fileErrorReason(EISDIR);
  if (!S_ISREG(st.st_mode)) return kOwnNotRegular;
  return {};
}

bool readOwnFile(const std::string& path, std::string& bytes, std::string& error, std::size_t limit) {
  bytes.clear();
  error.clear();
  // O_NOFOLLOW refuses a link; O_NONBLOCK opens a FIFO at once, for the check below to refuse it.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    error = errno == ELOOP                      ? std::string(kLink)
            : errno == EACCES || errno == EPERM ? "lecture refusée (droits du fichier ou du dossier)"
                                                : fileErrorReason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? fileErrorReason(EISDIR) : kOwnNotRegular;
    close(fd);
    return false;
  }
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno == EACCES || errno == EPERM ? "lecture refusée (droits du fichier ou du dossier)"
                                                : fileErrorReason(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > limit) {
      error = "le fichier est bien trop grand";
      close(fd);
      bytes.clear();
      return false;
    }
  }
  close(fd);
  return true;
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

std::string outputTarget(const std::string& path) {
  std::string reason;
  return realTarget(path, WriteRule::FollowLink, reason);
}

std::string fileIdentity(const std::string& path) {
  std::string real = outputTarget(path);
  if (real.empty()) real = path;
  struct stat st {};
  if (stat(real.c_str(), &st) == 0) return "i" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  // A new file: its folder's real place, which exists or will be made, and its name.
  const std::string name = nameOf(real);
  std::string folder = folderOf(real);
  if (char* resolved = realpath(folder.c_str(), nullptr)) {
    folder = resolved;
    free(resolved);
  }
  std::string id = "p" + folder + "/" + name;
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return id;
}

bool writeProtected(const std::string& path) {
  const std::string real = outputTarget(path);
  struct stat st {};
  return !real.empty() && stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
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

