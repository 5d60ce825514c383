// The pieces Setlark's tests share: information files written as the tool
// that makes distributions must write them (with their CheckSum), and a run
// of Setlark's own WinMain in-process on the memory file system, with the
// files of a test put in place before the program starts.
//
// Header-only: it needs Setlark's code (WinMain, InstallInfo), which only
// the setlark_* test programs link.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "info_crc.h"
#include "setlark.h"
#include "test_support.h"
#include "w16_app.h"

namespace setlarktest {

// Where the memory file system's Setlark lives: its information file lies
// beside it.
inline const char kInfoPath[] = "C:\\WINDOWS\\SETLARK.INF";

using w16test::TextCrc;

// An information file. Keys hold the texts as written; a key set to
// kAbsent is left out. Text() writes the [Setlark] section with a CheckSum
// over the texts as the installer reads them: cut to their capacities,
// defaults for absent keys, the file lines as their name and the decimal
// of their size.
struct InfoFile {
  static constexpr const char* kAbsent = "\x01";
  struct Line {
    std::string name;
    long size;
  };
  std::string version = "1.02";
  std::string destDir = "C:\\SAMPLE";
  std::string appName = "Sample Editor";
  std::string execName = "SAMPLE.EXE";
  std::string count;  // empty: the number of lines
  std::vector<Line> files = {{"SAMPLE.EXE", 48128}, {"README.TXT", 9}};
  std::string pmOption = "201";
  std::string groupName = "Sample Tools";
  std::string groupPath = "C:\\WINDOWS\\SAMPLE.GRP";
  std::string groupCaption = "Sample Editor";
  std::string assoc = kAbsent;
  std::string readMe = kAbsent;
  std::string readMeSum = kAbsent;
  // Raw lines in place of the file lines (their texts enter the sum as
  // `rawNames`/`rawSizes` say), for lines the tool would never write.
  std::vector<std::string> rawLines;
  std::vector<std::pair<std::string, std::string>> rawTerms;
  long addend = CHECKSUM_ADDEND;

  static std::string Read(const std::string& value, const char* def, size_t capacity) {
    std::string v = value == kAbsent ? def : value;
    return v.substr(0, capacity - 1);
  }

  WORD Sum() const {
    unsigned sum = 0;
    std::string n = count.empty() ? std::to_string(rawLines.empty() ? files.size() : rawLines.size()) : count;
    for (std::string t : {Read(version, "-1", 80), Read(destDir, "-1", 67), Read(appName, "-1", 40),
                          Read(execName, "-1", 13), Read(n, "-1", 80)})
      sum += TextCrc(t);
    if (rawLines.empty())
      for (const Line& l : files) sum += TextCrc(l.name) + TextCrc(std::to_string(l.size));
    for (const auto& [name, size] : rawTerms) sum += TextCrc(name) + TextCrc(size);
    for (std::string t :
         {Read(pmOption, "-1", 80), Read(groupName, "-1", 31), Read(groupPath, "-1", 81), Read(groupCaption, "-1", 41),
          Read(assoc, "", 6), Read(readMe, "", 13), Read(readMeSum, "0", 80)})
      sum += TextCrc(t);
    return (WORD)(sum + (unsigned)addend);
  }

  std::string Text() const {
    std::string out = "[Setlark]\r\n";
    auto key = [&](const char* name, const std::string& value) {
      if (value != kAbsent) out += std::string(name) + "=" + value + "\r\n";
    };
    key("VersionNumber", version);
    key("AppName", appName);
    key("AppExecName", execName);
    key("DefaultDestDir", destDir);
    std::string n = count.empty() ? std::to_string(rawLines.empty() ? files.size() : rawLines.size()) : count;
    key("NumSourceFiles", n);
    if (rawLines.empty())
      for (size_t i = 0; i < files.size(); i++)
        out += "File" + std::to_string(i) + "=" + files[i].name + "," + std::to_string(files[i].size) + "\r\n";
    for (size_t i = 0; i < rawLines.size(); i++) out += "File" + std::to_string(i) + "=" + rawLines[i] + "\r\n";
    key("PMoption", pmOption);
    key("GroupName", groupName);
    key("DefaultGroupPath", groupPath);
    key("GroupCaption", groupCaption);
    key("SetupAssoc", assoc);
    key("ReadMeFile", readMe);
    key("ReadMeCheckSum", readMeSum);
    out += "CheckSum=" + std::to_string(Sum()) + "\r\n";
    return out;
  }
};

// A terminal for the program's standard input (the console then asks at
// it) whose output side the test reads, and a pipe for its standard output.
struct Terminal {
  int master = -1, slave = -1, out[2] = {-1, -1};
  std::string shown;
  Terminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (::pipe(out) != 0) out[0] = out[1] = -1;
  }
  ~Terminal() {
    for (int fd : {master, slave, out[0], out[1]})
      if (fd >= 0) ::close(fd);
  }
  bool ok() const { return master >= 0 && slave >= 0 && out[0] >= 0; }
  // Reads the program's output until it holds `text`; false at its end.
  bool ReadUntil(const std::string& text) {
    char buf[4096];
    for (ssize_t n; shown.find(text) == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0;)
      shown.append(buf, (size_t)n);
    return shown.find(text) != std::string::npos;
  }
  void ReadToEnd() {
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) shown.append(buf, (size_t)n);
  }
  void Type(const std::string& keys) { ASSERT_EQ(::write(master, keys.data(), keys.size()), (ssize_t)keys.size()); }
};

// Options for a run as SETLARK on the memory file system, with every
// message box written to `logPath`.
inline w16::Options SetlarkOptions(const std::string& logPath) {
  w16::Options o = w16test::App::MemoryOptions();
  o.programName = "SETLARK";
  o.log = logPath;
  return o;
}

// Setlark's own WinMain, started after `setup` has put the test's files in
// place (on the program thread, inside the program's context).
class SetlarkRun {
 public:
  // `options` may change the run's options (the log stays); `commandLine`
  // is the installer's.
  explicit SetlarkRun(std::function<void(w16::dos::MemoryFileSystem&)> setup,
                      const std::function<void(w16::Options&)>& options = {}, const std::string& commandLine = "") {
    Setup() = std::move(setup);
    w16::Options o = SetlarkOptions(logDir_ / "boxes.log");
    if (options) options(o);
    started_ = app_.Start(SetupThenWinMain, commandLine, o);
  }
  // With an information file beside the installer.
  explicit SetlarkRun(const InfoFile& info, std::function<void(w16::dos::MemoryFileSystem&)> more = {},
                      const std::function<void(w16::Options&)>& options = {})
      : SetlarkRun(
            [text = info.Text(), more](w16::dos::MemoryFileSystem& fs) {
              fs.AddFile(kInfoPath, text);
              if (more) more(fs);
            },
            options) {}
  ~SetlarkRun() {
    if (app_.running()) app_.Kill();
  }
  SetlarkRun(const SetlarkRun&) = delete;
  SetlarkRun& operator=(const SetlarkRun&) = delete;

  w16test::App& app() { return app_; }
  bool started() const { return started_; }

  // Lets the program run until the panel up shows `text` in its control
  // `id` (201: the text of the Msg, Query and Intro panels).
  bool WaitPanel(int id, const std::string& text) { return app_.WaitItem(id, text); }
  // The text of control `id` of the panel up.
  std::string PanelText(int id) { return app_.WindowText(app_.Control(id)); }
  // The memory file system (call inside app().Call or Get).
  static w16::dos::MemoryFileSystem& Fs() { return *w16::dos::MemoryFs(); }
  bool Exists(const std::string& path) {
    return app_.Get([&] { return Fs().Exists(path); });
  }
  // The message boxes shown so far (caption "Setlark"), "text -> button"
  // as the log writes them.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    const std::string prefix = "message box \"Setlark\" \"";
    for (const std::string& line : app_.LogLines()) {
      if (line.rfind(prefix, 0) != 0) continue;
      std::string rest = line.substr(prefix.size());
      size_t arrow = rest.rfind("\" -> ");
      if (arrow != std::string::npos) out.push_back(rest.substr(0, arrow) + " -> " + rest.substr(arrow + 5));
    }
    return out;
  }

 private:
  static std::function<void(w16::dos::MemoryFileSystem&)>& Setup() {
    static std::function<void(w16::dos::MemoryFileSystem&)> setup;
    return setup;
  }
  static int PASCAL SetupThenWinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
    if (Setup()) Setup()(*w16::dos::MemoryFs());
    return WinMain(inst, prev, cmd, show);
  }

  w16test::TempDir logDir_;
  w16test::App app_;
  bool started_ = false;
};

}  // namespace setlarktest
