// Temporary file beside the target, then fsync and rename, as for the customer sheets.
#include "sheets/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "sheets/AtomicFile.h"

namespace {

// The folder and the name of a path, "." for a bare name.
std::string folderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}
std::string nameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
  struct stat existing {};
  if (target_.empty() || target_.back() == '/') {
    fail(fileErrorReason(EINVAL));
    return;
  }
  if (stat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    fail(fileErrorReason(EISDIR));
    return;
  }
  // Hidden and short, and with the target's extension: some writers decide their format by it.
  std::string name = nameOf(target_);
  std::string ext;
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0 && name.size() - dot <= 8)
    ext = name.substr(dot);
  std::string pattern = folderOf(target_) + "/." + name.substr(0, 64) + ".tmp-XXXXXX" + ext;
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkstemps(temp.data(), static_cast<int>(ext.size()));
  if (fd < 0) {
    fail(fileErrorReason(errno));
    return;
  }
  close(fd);
  temporary_ = temp.data();
}

OutputFile::~OutputFile() {
  if (!done_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void OutputFile::fail(const std::string& reason) {
  error_ = "Impossible d'écrire le fichier « " + target_ + " » : " + reason + ".";
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  done_ = true;
}

void OutputFile::abandon(const std::string& reason) { fail(reason); }

bool OutputFile::commit(bool complete) {
  if (!ok()) return false;
  if (!complete) {
    fail("l'écriture n'a pas pu être terminée");
    return false;
  }
  int fd = open(temporary_.c_str(), O_RDWR);
  if (fd < 0) {
    fail(fileErrorReason(errno));
    return false;
  }
  struct stat written {};
  if (fstat(fd, &written) != 0 || written.st_size == 0) {
    close(fd);
    fail("le fichier produit est vide");
    return false;
  }
  // The replacement keeps the permissions of the file it replaces; a new one gets the umask's.
  struct stat old {};
  mode_t mode;
  if (stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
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
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    fail(fileErrorReason(errno));
    return false;
  }
  done_ = true;
  // The rename reaches the disk with its folder; a folder that refuses fsync loses nothing.
  int dir = open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
