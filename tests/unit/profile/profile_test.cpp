// The profile functions over real files (host backend) and over the memory
// backend for failing writes.
#include <dos.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "test_support.h"

using namespace std::string_literals;
using w16test::ReadHostFile;
using w16test::TestContext;
using w16test::WriteHostFile;

namespace {

// GoogleTest builds a new fixture for each test, so each has a TestContext of its own that lives
// until the test ends.
class ProfileFiles : public ::testing::Test {
 protected:
  // The host directory behind C:\WINDOWS, where a profile name without a path is looked up.
  std::string WinDir() const { return ctx.prefix() + "/drive_c/windows"; }
  // Reads through a buffer one byte longer than the size it reports; the extra '#' must survive.
  // The string is built from the returned count and not up to the first NUL, so lists keep their
  // inner NULs and a wrong count fails the comparison.
  std::string Get(const char* section, const char* key, const char* def = "<default>", int size = 256,
                  const char* file = "TEST.INI") {
    std::vector<char> buf(size + 1, '#');
    int n = GetPrivateProfileString(section, key, def, buf.data(), size, file);
    EXPECT_EQ(buf[size], '#') << "wrote past the buffer";
    return std::string(buf.data(), (size_t)n);
  }
  TestContext ctx;
};

}  // namespace

TEST_F(ProfileFiles, ReadsFromTheWindowsDirectoryAndCutsToTheBuffer) {
  // The host name is in lower case while the calls ask for TEST.INI: the lookup ignores case.
  WriteHostFile(WinDir() + "/test.ini", "[Setlark]\r\nAppName = Sample Application\r\n");
  EXPECT_EQ(Get("setlark", "APPNAME"), "Sample Application");
  EXPECT_EQ(Get("Setlark", "AppName", "", 7), "Sample");  // 6 characters and the NUL
  // A size of 1 has room for the NUL alone.
  EXPECT_EQ(Get("Setlark", "AppName", "", 1), "");
  // The default is cut like a value: 9 bytes hold the 8 characters of "fallback" and the NUL.
  EXPECT_EQ(Get("Setlark", "Missing", "fallback default", 9), "fallback");
  // A null default counts as an empty string.
  EXPECT_EQ(Get("Setlark", "Missing", nullptr), "");
  EXPECT_EQ(Get("Other", "AppName"), "<default>");
  EXPECT_EQ(Get("Setlark", "AppName", "<default>", 256, "NOFILE.INI"), "<default>");
  char buf[8] = "xxxxxxx";
  // With size 0 not even a NUL may be written, so the buffer keeps its x.
  EXPECT_EQ(GetPrivateProfileString("Setlark", "AppName", "d", buf, 0, "TEST.INI"), 0);
  EXPECT_EQ(buf[0], 'x');
  // WIN.INI is the profile of GetProfileString.
  char intl[32];
  EXPECT_EQ(GetProfileString("intl", "sCountry", "", intl, sizeof intl), 13);
  EXPECT_STREQ(intl, "United States");
}

TEST_F(ProfileFiles, ListsKeysAndSectionsWithDoubleNul) {
  WriteHostFile(WinDir() + "/test.ini", "[A]\r\none=1\r\ntwo=2\r\n[B]\r\nx=1\r\n");
  // A null key asks for the section's keys. The count takes in the NUL after each key but not the
  // extra one that closes the list: 8 for "one" and "two".
  EXPECT_EQ(Get("a", nullptr), "one\0two\0"s);
  EXPECT_EQ(Get(nullptr, nullptr), "A\0B\0"s);
  EXPECT_EQ(Get("missing", nullptr), "");
  // Cut lists still end with two NULs; the result is then size - 2.
  char buf[7];
  // The whole list needs 9 bytes. In 7 there is room for 5 characters, "one", its NUL and "t", and
  // for the two closing NULs.
  EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", buf, sizeof buf, "TEST.INI"), 5);
  EXPECT_EQ(std::string(buf, 7), "one\0t\0\0"s);
}

TEST_F(ProfileFiles, IntegersFollowTheLeadingDigits) {
  WriteHostFile(WinDir() + "/test.ini",
                "[N]\r\nplain=42\r\nsuffix=12abc\r\nneg=-5\r\nplus=+7\r\nword=abc\r\nempty=\r\nbig=70000\r\n"
                "blank=  9  \r\nsign=-\r\n");
  struct Case {
    const char* key;
    UINT expected;
  } cases[] = {
      {"plain", 42}, {"suffix", 12},          {"neg", 65531}, {"plus", 7},  {"word", 99},
      {"empty", 99}, {"big", 70000 & 0xFFFF}, {"blank", 9},   {"sign", 99}, {"missing", 99},
  };
  // The default of 99 shows where no digits were found: "abc", an empty value and a lone "-".
  // Results are 16 bits wide, so -5 comes back as 65536 - 5 = 65531 and 70000 as 4464.
  for (const auto& c : cases) EXPECT_EQ(GetPrivateProfileInt("n", c.key, 99, "TEST.INI"), c.expected) << c.key;
  EXPECT_EQ((short)GetPrivateProfileInt("N", "neg", 0, "TEST.INI"), -5);
  // The default goes through the same 16 bits, so -1 becomes 0xFFFF.
  EXPECT_EQ(GetPrivateProfileInt("N", "missing", -1, "TEST.INI"), 0xFFFFu);
  EXPECT_EQ(GetProfileInt("windows", "nothing", 3), 3u);
}

TEST_F(ProfileFiles, WritesKeepEveryOtherByte) {
  const std::string before =
      "; settings\n[Tavrin]\r\nVersion=1.20\r\n  odd   spacing = kept \n\n[Other]\r\nk=v\r\n;tail";
  WriteHostFile(WinDir() + "/test.ini", before);
  // Counts the directory's entries; each path is non-empty and so adds one.
  auto entries = [&] {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(WinDir())) n += !e.path().empty();
    return n;
  };
  // Taken after the file exists, so the writes below must leave the number as it is.
  const size_t entriesBefore = entries();
  // The names match without regard to case, and the file's own spelling of them stays.
  ASSERT_TRUE(WritePrivateProfileString("TAVRIN", "version", "1.30", "TEST.INI"));
  // A new key goes after the section's last entry, before the blank line that parts it from the
  // next section.
  ASSERT_TRUE(WritePrivateProfileString("Tavrin", "RecDir1", "c:\\work", "TEST.INI"));
  // The last line, ";tail", has no line end. It must get one before the blank line and the new
  // header, or the header would become part of the comment.
  ASSERT_TRUE(WritePrivateProfileString("New", "a", "b", "TEST.INI"));
  EXPECT_EQ(ReadHostFile(WinDir() + "/test.ini"),
            "; settings\n[Tavrin]\r\nVersion=1.30\r\n  odd   spacing = kept \nRecDir1=c:\\work\r\n\n[Other]\r\nk=v\r\n"
            ";tail\r\n\r\n[New]\r\na=b\r\n");
  // A value cannot add lines of its own.
  ASSERT_TRUE(WritePrivateProfileString("New", "a", "first\r\n[Evil]\r\nx=y", "TEST.INI"));
  // The value was cut at its first line end, so the rest never became a section.
  EXPECT_EQ(Get("new", "a"), "first");
  EXPECT_EQ(Get("Evil", "x"), "<default>");
  EXPECT_EQ(entries(), entriesBefore) << "a temporary file was left";
}

TEST_F(ProfileFiles, WritesCreateFilesAndDeleteSectionsAndKeys) {
  ASSERT_TRUE(WriteProfileString("Extensions", "SMP", "C:\\SAMPLE\\SAMPLE.EXE ^.SMP"));
  EXPECT_NE(ReadHostFile(WinDir() + "/win.ini").find("[Extensions]\r\nSMP=C:\\SAMPLE\\SAMPLE.EXE ^.SMP\r\n"),
            std::string::npos);

  // A name with a full path is used as it stands and not looked up in the Windows directory.
  ASSERT_TRUE(WritePrivateProfileString("Tavrin", "Version", "1.30", "C:\\WORK.TDS"));
  ASSERT_TRUE(WritePrivateProfileString("Tavrin", "ExcludeMasks", "", "c:\\work.tds"));
  ASSERT_TRUE(WritePrivateProfileString("Keep", "k", "v", "C:\\WORK.TDS"));
  EXPECT_EQ(ReadHostFile(ctx.prefix() + "/drive_c/work.tds"),
            "[Tavrin]\r\nVersion=1.30\r\nExcludeMasks=\r\n\r\n[Keep]\r\nk=v\r\n");
  // A key with an empty value is present, so the default "d" is not used.
  EXPECT_EQ(Get("Tavrin", "ExcludeMasks", "d", 256, "C:\\WORK.TDS"), "");

  // A null value deletes the key, unlike the empty string above, which keeps it.
  ASSERT_TRUE(WritePrivateProfileString("Tavrin", "Version", nullptr, "C:\\WORK.TDS"));
  EXPECT_EQ(ReadHostFile(ctx.prefix() + "/drive_c/work.tds"), "[Tavrin]\r\nExcludeMasks=\r\n\r\n[Keep]\r\nk=v\r\n");
  // A null key deletes the whole section, along with the blank line after it.
  ASSERT_TRUE(WritePrivateProfileString("tavrin", nullptr, nullptr, "C:\\WORK.TDS"));
  EXPECT_EQ(ReadHostFile(ctx.prefix() + "/drive_c/work.tds"), "[Keep]\r\nk=v\r\n");

  // Removing what is not there creates no file.
  EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, "GONE.INI"));
  // Deleting what is absent counts as success, as the wanted state is already there.
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "GONE.INI"));
  EXPECT_FALSE(w16test::HostExists(WinDir() + "/gone.ini"));
}

TEST_F(ProfileFiles, AReadOnlyFileIsNotReplaced) {
  const std::string before = "[A]\r\nk=old\r\n";
  WriteHostFile(WinDir() + "/ro.ini", before);
  ASSERT_EQ(chmod((WinDir() + "/ro.ini").c_str(), 0444), 0);
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", "RO.INI"));
  // The refusal also has to be readable as the DOS extended error.
  EXPECT_EQ(dosexterr(nullptr), DOSERR_ACCESSDENIED);
  EXPECT_EQ(ReadHostFile(WinDir() + "/ro.ini"), before);
  struct stat st {};
  ASSERT_EQ(stat((WinDir() + "/ro.ini").c_str(), &st), 0);
  // The mode is checked as well as the text, since a new file put in its place could carry other
  // permissions.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(ProfileFiles, RefusesNamesThatCouldNotBeReadBack) {
  // A "]" would end the name early, and a line end would split the header.
  const char* sections[] = {"a]b", "a\r\nb"};
  for (const char* s : sections) EXPECT_FALSE(WritePrivateProfileString(s, "k", "v", "BAD.INI")) << s;
  // Written out, these would read back as something else: "a=b" splits at its "=", "[k" looks like
  // a header, ";k" is a comment even behind a blank, and a line end breaks the entry in two.
  const char* keys[] = {"a=b", "[k", " ;k", "k\n"};
  for (const char* k : keys) EXPECT_FALSE(WritePrivateProfileString("S", k, "v", "BAD.INI")) << k;
  EXPECT_FALSE(WritePrivateProfileString(nullptr, nullptr, nullptr, "BAD.INI"));
  EXPECT_FALSE(w16test::HostExists(WinDir() + "/bad.ini"));
  // The names are good here; it is the drive that cannot be written.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "Q:\\NODRIVE.INI"));
}

TEST(ProfileFailures, AFailedWriteLeavesTheOldFile) {
  w16::Options options;
  options.memoryFileSystem = true;
  TestContext ctx(options);
  auto* fs = w16::dos::MemoryFs();
  ASSERT_NE(fs, nullptr);
  const std::string old = "[A]\r\nk=old\r\n";
  ASSERT_TRUE(fs->AddFile("C:\\WINDOWS\\APP.INI", old));
  std::vector<w16::dos::Entry> listed;
  w16::dos::Path winDir{2, {"WINDOWS"}};
  ASSERT_EQ(fs->List(winDir, listed), 0);
  // Counted with APP.INI in place, so an entry more after a failed write is a leftover.
  const size_t entriesBefore = listed.size();

  // The arrange members are plain function pointers, so the lambdas can capture nothing and get
  // the file system as an argument.
  struct Failure {
    const char* what;
    void (*arrange)(w16::dos::MemoryFileSystem&);
  } failures[] = {
      {"write error",
       [](w16::dos::MemoryFileSystem& f) { f.InjectFault(w16::dos::Op::Write, "", DOSERR_WRITEFAULT, 100); }},
      {"disk full", [](w16::dos::MemoryFileSystem& f) { f.SetFreeClusters('C', 0); }},
      {"create refused",
       [](w16::dos::MemoryFileSystem& f) { f.InjectFault(w16::dos::Op::Create, "", DOSERR_ACCESSDENIED, 100); }},
      {"read-only file", [](w16::dos::MemoryFileSystem&) { _dos_setfileattr("C:\\WINDOWS\\APP.INI", _A_RDONLY); }},
  };
  for (const auto& f : failures) {
    f.arrange(*fs);
    // The value of 5000 characters makes the new text far longer than the old, so the write needs
    // space the full disk does not have.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", std::string(5000, 'n').c_str(), "APP.INI")) << f.what;
    // Undoes each kind of arrangement, whichever was made, so that the checks below can read the
    // file and the next case starts without it.
    fs->ClearFaults();
    fs->SetFreeClusters('C', 10000);
    _dos_setfileattr("C:\\WINDOWS\\APP.INI", _A_ARCH);
    std::string now;
    ASSERT_TRUE(fs->ReadFile("C:\\WINDOWS\\APP.INI", now));
    EXPECT_EQ(now, old) << f.what;
    listed.clear();
    ASSERT_EQ(fs->List(winDir, listed), 0);
    EXPECT_EQ(listed.size(), entriesBefore) << f.what << ": a temporary file was left";
  }
  // An unreadable file is never replaced.
  fs->InjectFault(w16::dos::Op::Read, "C:\\WINDOWS\\APP.INI", DOSERR_READFAULT, 100);
  // The new text is built from the old one, so a failed read must stop the write. Taken for an
  // empty file, it would cost the other entries.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", "APP.INI"));
  fs->ClearFaults();
  char buf[16];
  GetPrivateProfileString("A", "k", "", buf, sizeof buf, "APP.INI");
  EXPECT_STREQ(buf, "old");
  // With the fault gone the same call works: the failures left nothing behind that blocks a later
  // write.
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "new", "APP.INI"));
  GetPrivateProfileString("A", "k", "", buf, sizeof buf, "APP.INI");
  EXPECT_STREQ(buf, "new");
}
