// Atomic whole-file writes through a symbolic link: the new text is written
// to a temporary file beside the file the link names and renamed over that
// file, so the link stays a link and every later write reaches the same file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "dos/host_errno.h"
#include "dos/services.h"

namespace w16::dos {

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == 0 ? "/" : slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

bool FollowLinks(const std::string& hostPath, std::string& target) {
  struct stat st;
  if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  std::string path = hostPath;
  for (int hops = 0; hops < 40; ++hops) {  // as many as the host follows
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) break;  // not a link (any more): this is the file
    std::string next(buf, (size_t)n);
    path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
  }
  target = path;
  return true;
}

int WriteHostBytes(int fd, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? WholeFileErrorCode(errno) : DOSERR_DISKFULL;
    done += (size_t)put;
  }
  return 0;
}

int ReplaceHostFile(const std::string& target, const std::function<int(int fd)>& fill) {
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) return DOSERR_ACCESSDENIED;
  std::string dir = DirectoryOf(target), temp;
  int fd = -1;
  for (unsigned n = 0; fd < 0 && n < 0x10000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "~w16%04x.tmp", (n + (unsigned)::getpid() * 7919u) & 0xFFFF);
    temp = dir + "/" + name;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return WholeFileErrorCode(errno);
  }
  if (fd < 0) return DOSERR_ACCESSDENIED;
  int rc = 0;
  if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) rc = WholeFileErrorCode(errno);
  if (rc == 0) rc = fill(fd);
  if (::close(fd) != 0 && rc == 0) rc = WholeFileErrorCode(errno);
  if (rc == 0 && ::rename(temp.c_str(), target.c_str()) != 0) rc = WholeFileErrorCode(errno);
  if (rc != 0) ::unlink(temp.c_str());
  return rc;
}

int ReplaceHostFile(const std::string& target, const std::string& data) {
  return ReplaceHostFile(target, [&](int fd) { return WriteHostBytes(fd, data.data(), data.size()); });
}

}  // namespace w16::dos
