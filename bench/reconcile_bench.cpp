// bench_reconcile: Tandrel's engine, headless, on host directories.
//
//   bench_reconcile make DIR1 DIR2 N   two directories of N files of a few KB,
//                                      every second one differing in content
//                                      and date-time (the newer on either side)
//   bench_reconcile run DIR1 DIR2      a whole run (checks, scan, comparison,
//                                      copies) in the progress dialog
//   bench_reconcile judge DIR1 DIR2    checks, scan and comparison only
//   bench_reconcile walk DIR1 DIR2     a bare walk: list, stat and
//                                      lease-test every file, one thread
//   bench_reconcile floor DIR1 DIR2    the same run as "run" in bare system
//                                      calls: list and stat, the in-use test
//                                      of every copy, and each newer file
//                                      copied through a temporary file with
//                                      the older target moved aside first.
//                                      No layer, no window, no checks: what
//                                      any program doing this work must pay
// Prints the seconds taken (and, for run and judge, the run's counters).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "checks.h"
#include "compare.h"
#include "copy.h"
#include "file_table.h"
#include "program_state.h"
#include "run_dialog.h"
#include "scan.h"
#include "startup/run.h"
#include "text_resources.h"

namespace {

std::string mode;
int runResult = -1;

int PASCAL BenchMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
  InitTextResources(inst);
  if (!CreateFileTable() || !AllocCopyBuffer()) return 1;
  lstrcpy(StartDir, "C:\\");
  InitSetupRecord(&Setup, "D:\\");
  lstrcpy(Setup.RecDir2, "E:\\");
  DateWindow dates;
  InitDateWindow(&dates);
  RunCancelled = 0;
  if (mode == "run") {
    runResult = ReconcileRun(0, &dates);
  } else {
    runResult = CheckRoots(0) && ScanRoots(0) && CompareEntries(0, &dates) == COMPARE_GO;
  }
  std::printf("result %d: files %d, copied %d, left alone %d, not done %d, errors %d\n", runResult, Files.totals.files,
              Files.totals.copied, Files.totals.leftAlone, Files.totals.notDone, Files.totals.errors);
  DestroyFileTable(0);
  FreeCopyBuffer();
  return runResult == 1 ? 0 : 1;
}

void WriteFile(const std::string& path, const std::string& data, time_t mtime) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  struct utimbuf t = {mtime, mtime};
  utime(path.c_str(), &t);
}

int Make(const std::string& one, const std::string& two, int n) {
  mkdir(one.c_str(), 0755);
  mkdir(two.c_str(), 0755);
  uint32_t seed = 12345;
  const time_t base = 800000000;
  for (int i = 0; i < n; i++) {
    char name[32];
    std::snprintf(name, sizeof name, "/F%06d.DAT", i);
    size_t size = 1024 + (seed = seed * 1103515245u + 12345u) % 4096;
    std::string data(size, (char)('a' + i % 26));
    time_t when = base + (i % 1000) * 10;
    switch (i % 3) {
      case 0:  // the same on both sides
        WriteFile(one + name, data, when);
        WriteFile(two + name, data, when);
        break;
      case 1: {  // newer on one side, on either side in turn
        std::string other(size / 2 + 100, (char)('A' + i % 26));
        WriteFile(one + name, data, when);
        WriteFile(two + name, other, when + (i % 2 ? 600 : -600));
        break;
      }
      default:  // on one side only, on either side in turn
        WriteFile((i % 2 ? two : one) + name, data, when);
        break;
    }
  }
  return 0;
}

using Listing = std::map<std::string, struct stat>;

bool List(const std::string& dir, Listing& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (e->d_name[0] != '.' && fstatat(dirfd(d), e->d_name, &st, 0) == 0) out[e->d_name] = st;
  }
  closedir(d);
  return true;
}

// The in-use test in the four calls it needs: an open, a write lease taken
// and given back, the close.
bool InUse(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  bool busy = fcntl(fd, F_SETLEASE, F_WRLCK) != 0;
  if (!busy) fcntl(fd, F_SETLEASE, F_UNLCK);
  close(fd);
  return busy;
}

// The bare walk: list and stat both directories and lease-test every file,
// the least that scan and comparison with the in-use checks can do.
int Walk(const std::string& one, const std::string& two) {
  Listing a, b;
  if (!List(one, a) || !List(two, b)) return 1;
  long files = 0, bytes = 0, busy = 0;
  for (const auto& [dir, listing] : {std::pair{&one, &a}, std::pair{&two, &b}})
    for (const auto& entry : *listing) {
      files++;
      bytes += entry.second.st_size;
      busy += InUse(*dir + "/" + entry.first);
    }
  std::printf("walked %ld files, %ld bytes, %ld in use\n", files, bytes, busy);
  return 0;
}

// Deleting a file whose blocks are on the disk waits for the device while
// the host frees them. The deferring floor does what the engine does about
// it: it holds the file by a path-only descriptor across the unlink and
// lets go of it on a helper thread, which is when the blocks are freed.
class Deferrer {
 public:
  ~Deferrer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void Hand(int fd) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      fds_.push_back(fd);
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !fds_.empty(); });
      if (fds_.empty()) return;
      std::vector<int> batch;
      batch.swap(fds_);
      lock.unlock();
      for (int fd : batch) close(fd);
      lock.lock();
    }
  }
  std::mutex m_;
  std::condition_variable wake_;
  std::vector<int> fds_;
  bool stop_ = false;
  std::thread thread_;
};

// Copies `from` into `toDir` under `name` through a work file; an older
// target is moved aside first and deleted once the copy is in place (through
// `defer` when there is one).
bool SafeCopy(const std::string& from, const std::string& toDir, const std::string& name, const struct stat& st,
              bool replace, Deferrer* defer) {
  static char buf[16384];
  std::string target = toDir + "/" + name, temp = toDir + "/~tdr0000.tmp", aside = toDir + "/~tdr0001.old";
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  bool ok = out >= 0;
  for (ssize_t n; ok && (n = read(in, buf, sizeof buf)) > 0;) ok = write(out, buf, (size_t)n) == n;
  close(in);
  if (out >= 0) {
    struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ok = futimens(out, times) == 0 && ok;
    ok = close(out) == 0 && ok;
  }
  if (!ok) return false;
  if (!replace) return rename(temp.c_str(), target.c_str()) == 0;
  if (rename(target.c_str(), aside.c_str()) != 0 || rename(temp.c_str(), target.c_str()) != 0) return false;
  if (!defer) return unlink(aside.c_str()) == 0;
  int held = open(aside.c_str(), O_PATH | O_CLOEXEC);
  ok = unlink(aside.c_str()) == 0;
  if (held >= 0) defer->Hand(held);
  return ok;
}

// Copies every name of `from` that `to` lacks or has older, into `to`.
int CopyNewer(const std::string& fromDir, const Listing& from, const std::string& toDir, const Listing& to,
              Deferrer* defer) {
  int copied = 0;
  for (const auto& [name, st] : from) {
    auto other = to.find(name);
    bool replace = other != to.end();
    if (replace && st.st_mtime <= other->second.st_mtime) continue;
    copied += SafeCopy(fromDir + "/" + name, toDir, name, st, replace, defer);
  }
  return copied;
}

int Floor(const std::string& one, const std::string& two, bool deferring) {
  Listing a, b;
  if (!List(one, a) || !List(two, b)) return 1;
  int busy = 0;
  for (const auto& [dir, listing] : {std::pair{&one, &a}, std::pair{&two, &b}})
    for (const auto& entry : *listing) busy += InUse(*dir + "/" + entry.first);
  Deferrer deferrer;
  Deferrer* defer = deferring ? &deferrer : nullptr;
  int copied = CopyNewer(one, a, two, b, defer) + CopyNewer(two, b, one, a, defer);
  std::printf("floor: names %zu and %zu, in use %d, copied %d\n", a.size(), b.size(), busy, copied);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_reconcile make|run|judge|walk|floor|floor-deferring DIR1 DIR2 [N]\n");
    return 2;
  }
  mode = argv[1];
  std::string one = argv[2], two = argv[3];
  auto start = std::chrono::steady_clock::now();
  int rc;
  if (mode == "make") {
    rc = Make(one, two, argc > 4 ? std::atoi(argv[4]) : 9998);
  } else if (mode == "walk") {
    rc = Walk(one, two);
  } else if (mode == "floor" || mode == "floor-deferring") {
    rc = Floor(one, two, mode == "floor-deferring");
  } else {
    char prefix[] = "/tmp/bench_reconcile_XXXXXX";
    if (!mkdtemp(prefix)) return 1;
    w16::Options o;
    o.prefix = prefix;
    o.driver = "headless";
    o.programName = "TAVRIN";
    o.drives = {{'D', one}, {'E', two}};
    rc = w16::RunProgram(o, BenchMain, "");
    // Removed in-process: a shell and rm for it would cost the run more
    // than many thousands of its files do.
    std::error_code ec;
    std::filesystem::remove_all(prefix, ec);
    if (ec) rc = 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seconds %.3f\n", seconds);
  return rc;
}
