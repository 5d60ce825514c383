// What the end-to-end tests of Setlark share: a distribution made with
// setlark-pack, installed by its SETLARK.EXE into a temporary prefix, with
// a drive D: for the user's own files and an XDG directory of its own.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "info_crc.h"
#include "test_support.h"

namespace setlark_e2e {

using w16test::ReadHostFile;
using w16test::RunCommand;
using w16test::TempDir;
using w16test::WriteHostFile;

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// 2024-02-01 12:34:56 UTC: an even second, which a DOS date-time keeps.
constexpr time_t kStamp = 1706790896;

// The host file under `dir` whose path matches `rel` regardless of case
// (the layer creates new names in lower case); empty when there is none.
inline std::string FindNoCase(const std::string& dir, const std::string& rel) {
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
    std::string r = std::filesystem::relative(e.path(), dir).string();
    if (r.size() == rel.size() && strncasecmp(r.c_str(), rel.c_str(), r.size()) == 0) return e.path().string();
  }
  return "";
}

struct Installation {
  TempDir dir;
  Installation() {
    WriteHostFile(dir / "app/SAMPLE.EXE", "#!/bin/sh\necho sample \"$@\"\n");
    WriteHostFile(dir / "app/NOTES.TXT", std::string(5000, 'n') + "\r\nend\r\n");
    WriteHostFile(dir / "app/README.TXT", "Sample Editor read-me\r\n");
    WriteHostFile(dir / "app/caf\xc3\xa9.txt", "a name with a letter of code page 1252\r\n");
    for (const char* f : {"app/SAMPLE.EXE", "app/NOTES.TXT", "app/README.TXT", "app/caf\xc3\xa9.txt"}) {
      struct timespec t[2] = {{kStamp, 0}, {kStamp, 0}};
      ::utimensat(AT_FDCWD, (dir / f).c_str(), t, 0);
    }
    auto pack = RunCommand({std::string(W16_BINARY_DIR) + "/setlark-pack",
                            "--out",
                            dir / "dist",
                            "--app-name",
                            "Sample Editor",
                            "--exec",
                            "SAMPLE.EXE",
                            "--dest",
                            "C:\\SAMPLE",
                            "--group",
                            "Sample Tools",
                            "--group-file",
                            "C:\\WINDOWS\\SAMPLE.GRP",
                            "--caption",
                            "Sample Editor",
                            "--assoc",
                            "SMP",
                            "--readme",
                            "README.TXT",
                            dir / "app/SAMPLE.EXE",
                            dir / "app/NOTES.TXT",
                            dir / "app/README.TXT",
                            dir / "app/caf\xc3\xa9.txt"},
                           dir.path());
    EXPECT_EQ(pack.status, 0) << pack.err;
    std::filesystem::create_directories(dir / "target");
    std::filesystem::create_directories(dir / "xdg");
  }
  // Runs the distribution's SETLARK.EXE; it installs on C:, in the prefix,
  // with a second drive D: for the user's own files.
  w16test::CommandOutcome Install(const std::vector<std::string>& options) {
    std::vector<std::string> args = {dir / "dist/SETLARK.EXE", "--prefix=" + (dir / "prefix"),
                                     "--drive=D:" + (dir / "target")};
    args.insert(args.end(), options.begin(), options.end());
    return RunCommand(args, dir.path(), {}, {"XDG_DATA_HOME=" + (dir / "xdg")});
  }
  std::string Windows(const std::string& name) const { return FindNoCase(dir / "prefix/drive_c", "windows/" + name); }

  // What every complete installation leaves behind.
  void CheckInstalled() const {
    // The layer names new files in lower case.
    for (const char* name : {"SAMPLE.EXE", "NOTES.TXT", "README.TXT", "caf\xc3\xa9.txt"}) {
      SCOPED_TRACE(name);
      std::string got = FindNoCase(dir / "prefix/drive_c", std::string("sample/") + name);
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(ReadHostFile(got), ReadHostFile(dir / (std::string("app/") + name)));
      struct stat st {};
      ASSERT_EQ(::stat(got.c_str(), &st), 0);
      EXPECT_EQ(st.st_mtime, kStamp);
      // Programs get the host's execute permission, other files do not.
      EXPECT_EQ((st.st_mode & S_IXUSR) != 0, std::string(name) == "SAMPLE.EXE");
    }

    std::string progman = ReadHostFile(Windows("PROGMAN.INI"));
    EXPECT_TRUE(Has(progman, "SAMPLE.GRP")) << progman;
    std::string group = ReadHostFile(Windows("SAMPLE.GRP"));
    EXPECT_TRUE(Has(group, "Sample Tools")) << group;
    EXPECT_TRUE(Has(group, "Sample Editor")) << group;
    EXPECT_TRUE(Has(group, "C:\\SAMPLE\\SAMPLE.EXE")) << group;

    std::string launcher = ReadHostFile(dir / "xdg/applications/win16-sample-tools-sample-editor.desktop");
    EXPECT_TRUE(Has(launcher, "Name=Sample Editor")) << launcher;
    EXPECT_TRUE(Has(launcher, "sample.exe") || Has(launcher, "SAMPLE.EXE")) << launcher;
  }

  // The association, in the layer and on the host.
  void CheckAssociation() const {
    std::string winIni = ReadHostFile(Windows("WIN.INI"));
    EXPECT_TRUE(Has(winIni, "SMP=C:\\SAMPLE\\SAMPLE.EXE ^.SMP")) << winIni;
    std::string registry;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(Windows("WIN.INI")).parent_path()))
      if (Has(ReadHostFile(e.path()), "shell\\open\\command")) registry = ReadHostFile(e.path());
    EXPECT_TRUE(Has(registry, "C:\\SAMPLE\\SAMPLE.EXE %1")) << registry;

    std::string mime;
    for (const auto& e : std::filesystem::directory_iterator(dir / "xdg/mime/packages")) mime += ReadHostFile(e.path());
    // A glob without case-sensitive="true" matches both cases.
    EXPECT_TRUE(Has(mime, "<glob pattern=\"*.smp\"")) << mime;
    EXPECT_FALSE(Has(mime, "case-sensitive=\"true\"")) << mime;
    EXPECT_TRUE(Has(ReadHostFile(dir / "xdg/applications/mimeapps.list"), "win16-sample-tools-sample-editor.desktop"));
  }
};

// Changes values of the distribution's information file as a hand-written
// one may have them, with its CheckSum put right: each value enters the sum
// as its CRC.
inline void SetInfoValues(const std::string& inf, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = ReadHostFile(inf), out;
  unsigned sum = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end - at);
    at = end + 2;
    for (const auto& [key, value] : values)
      if (line.rfind(key + "=", 0) == 0) {
        sum += w16test::TextCrc(value) + 65536 - w16test::TextCrc(line.substr(key.size() + 1));
        line = key + "=" + value;
      }
    if (line.rfind("CheckSum=", 0) == 0)
      line = "CheckSum=" + std::to_string((std::stoul(line.substr(9)) + sum) % 65536);
    out += line + "\r\n";
  }
  WriteHostFile(inf, out);
}

// Every step answered, the destination whether it exists or not.
inline constexpr char kEveryStep[] =
    "wait-text \"Welcome to Setlark\"\npress 1\n"
    "wait-text \"where you would like\"\npress 1\n"
    "wait-text \"Your selected destination directory\"\npress 204\n"
    "wait-text \"There is enough disk space\"\npress 1\n"
    "wait-text \"placed in Program Manager\"\npress 1\n"
    "wait-text \"name for the new group\"\npress 1\n"
    "wait-text \"set up this association\"\npress 1\n"
    "wait-text \"Sample Editor read-me\"\npress 1\n"
    "wait-text \"has successfully installed\"\npress 1\n";

}  // namespace setlark_e2e
