// bench_reconcile: Tandrel's engine, headless, on host directories.
//
//   bench_reconcile make DIR1 DIR2 N   two directories of N files of a few KB,
//                                      every second one differing in content
//                                      and date-time (the newer on either side)
//   bench_reconcile run DIR1 DIR2      a whole run (checks, scan, comparison,
//                                      copies) in the progress dialog
//   bench_reconcile judge DIR1 DIR2    checks, scan and comparison only
//   bench_reconcile walk DIR1 DIR2     a bare walk: list and stat every file
// Prints the seconds taken (and, for run and judge, the run's counters).
#include <dirent.h>
#include <sys/stat.h>
#include <utime.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "checks.h"
#include "compare.h"
#include "copy.h"
#include "file_table.h"
#include "kernel/run.h"
#include "program_state.h"
#include "run_dialog.h"
#include "scan.h"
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
  std::printf("result %d: files %d, copied %d, left alone %d, not done %d, errors %d\n", runResult,
              Files.totals.files, Files.totals.copied, Files.totals.leftAlone, Files.totals.notDone,
              Files.totals.errors);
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
    WriteFile(one + name, data, base + (i % 1000) * 10);
    if (i % 2 == 0) {
      WriteFile(two + name, data, base + (i % 1000) * 10);
    } else {
      std::string other(size / 2 + 100, (char)('A' + i % 26));
      // The newer copy is on either side, in turn.
      WriteFile(two + name, other, base + (i % 1000) * 10 + (i % 4 == 1 ? 600 : -600));
    }
  }
  return 0;
}

int Walk(const std::string& one, const std::string& two) {
  long files = 0, bytes = 0;
  for (const std::string& dir : {one, two}) {
    DIR* d = opendir(dir.c_str());
    if (!d) return 1;
    while (dirent* e = readdir(d)) {
      struct stat st;
      if (e->d_name[0] == '.' || stat((dir + "/" + e->d_name).c_str(), &st) != 0) continue;
      files++;
      bytes += st.st_size;
    }
    closedir(d);
  }
  std::printf("walked %ld files, %ld bytes\n", files, bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_reconcile make|run|judge|walk DIR1 DIR2 [N]\n");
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
  } else {
    char prefix[] = "/tmp/bench_reconcile_XXXXXX";
    if (!mkdtemp(prefix)) return 1;
    w16::Options o;
    o.prefix = prefix;
    o.driver = "headless";
    o.programName = "TAVRIN";
    o.drives = {{'D', one}, {'E', two}};
    rc = w16::RunProgram(o, BenchMain, "");
    std::string cleanup = std::string("rm -rf '") + prefix + "'";
    if (std::system(cleanup.c_str()) != 0) rc = 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seconds %.3f\n", seconds);
  return rc;
}
