// The registration database through its API and through SHELL.DLL.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "dos/memory_fs.h"
#include "dos/services.h"
#include "shell/registry_db.h"
#include "test_support.h"

using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::TestContext;

namespace {

// The value of a key below HKEY_CLASSES_ROOT, or "<error N>".
std::string Query(HKEY key, const char* subKey, LONG size = 256) {
  // Larger than the default size of 256; a caller passing its own size must stay within these 300
  // bytes.
  char buf[300];
  // Goes in as the room in the buffer and comes back as the bytes stored, including the NUL.
  LONG cb = size;
  LONG rc = RegQueryValue(key, subKey, buf, &cb);
  // Puts the error into the returned text, so one string comparison covers both outcomes and a
  // failure shows its code.
  if (rc != ERROR_SUCCESS) return "<error " + std::to_string(rc) + ">";
  // Holds for cut values too: with a size of 8, "C:\SAMP" is 7 characters and the NUL.
  EXPECT_EQ(cb, (LONG)std::strlen(buf) + 1);
  return buf;
}

// Reads the file from the host directory behind drive C, past the API, so a test sees what was
// really written. A context with the memory file system has to use MemoryFs instead.
std::string DatabaseFile(const TestContext& ctx) { return ReadHostFile(ctx.prefix() + "/drive_c/windows/regdb.txt"); }

}  // namespace

// The steps build on one another: later checks rely on the keys, values and open handle left by
// earlier ones.
TEST(Registry, CreateSetQueryAndDelete) {
  TestContext ctx;
  HKEY open = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "SMP\\shell\\open", &open), ERROR_SUCCESS);
  ASSERT_NE(open, 0);
  // The text is 23 characters, passed without counting the NUL.
  ASSERT_EQ(RegSetValue(open, "command", REG_SZ, "C:\\SAMPLE\\SAMPLE.EXE %1", 23), ERROR_SUCCESS);
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "smp\\SHELL\\open\\command"), "C:\\SAMPLE\\SAMPLE.EXE %1");
  EXPECT_EQ(Query(open, "command"), "C:\\SAMPLE\\SAMPLE.EXE %1");
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP\\shell"), "");  // created level by level, no value
  // The 2 is ERROR_BADKEY. A key that exists without a value gives an empty string instead, as the
  // line before shows.
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP\\nothing"), "<error 2>");
  // The handle is still open here, so the change must reach the file during the call and not at
  // close. The line breaks on both sides make the search match a whole line.
  EXPECT_NE(DatabaseFile(ctx).find("\r\n\\SMP\\shell\\open\\command = C:\\SAMPLE\\SAMPLE.EXE %1\r\n"),
            std::string::npos);

  // A value longer than the buffer is cut; cb tells what was stored.
  EXPECT_EQ(Query(open, "command", 8), "C:\\SAMP");
  // A null buffer with size 0 asks for the length: 23 characters and the NUL give 24, and the call
  // succeeds.
  LONG cb = 0;
  EXPECT_EQ(RegQueryValue(open, "command", nullptr, &cb), ERROR_SUCCESS);
  EXPECT_EQ(cb, 24);

  // Overwriting replaces; a value of the key itself with an empty sub-key.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "SMP\\shell\\open\\command", REG_SZ, "NEW.EXE %1", 0), ERROR_SUCCESS);
  EXPECT_EQ(Query(open, "command"), "NEW.EXE %1");
  ASSERT_EQ(RegSetValue(open, "", REG_SZ, "&Open", 5), ERROR_SUCCESS);
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP\\shell\\open"), "&Open");

  char name[16];
  EXPECT_EQ(RegEnumKey(HKEY_CLASSES_ROOT, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "SMP");
  // One past the last sub-key gives ERROR_BADKEY, which is what ends an enumeration loop.
  EXPECT_EQ(RegEnumKey(HKEY_CLASSES_ROOT, 1, name, sizeof name), ERROR_BADKEY);

  // Deleting takes the sub-keys along; the handle to a deleted key is dead.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "smp\\shell"), ERROR_SUCCESS);
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP\\shell\\open\\command"), "<error 2>");
  // The parent outlives its deleted sub-key: an empty value, not an error.
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP"), "");
  EXPECT_EQ(RegSetValue(open, "command", REG_SZ, "x", 1), ERROR_BADKEY);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "SMP\\shell"), ERROR_BADKEY);
  // A handle whose key is gone still has to be closed. The first close succeeds and the second
  // finds the handle no longer valid.
  EXPECT_EQ(RegCloseKey(open), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(open), ERROR_BADKEY);
}

TEST(Registry, OpenAndBadArguments) {
  TestContext ctx;
  // Starts nonzero, so the check for 0 below proves that a failed open clears the result.
  HKEY key = 77;
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, ".tds", &key), ERROR_BADKEY);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".tds", REG_SZ, "Tandrel.Script", 14), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, ".TDS", &key), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, nullptr), "Tandrel.Script");
  HKEY again = 0;
  // A null sub-key opens the same key a second time under a handle of its own, so closing one
  // leaves the other usable.
  ASSERT_EQ(RegOpenKey(key, nullptr, &again), ERROR_SUCCESS);
  EXPECT_NE(again, key);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(Query(again, ""), "Tandrel.Script");
  EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);

  // The calls run from top to bottom while the table is initialised, before the first comparison.
  // The handle in again is already closed by then, so the row with the null size also shows that
  // the size is checked before the handle.
  struct Case {
    const char* what;
    LONG rc;
    LONG expected;
  } cases[] = {
      {"type other than REG_SZ", RegSetValue(HKEY_CLASSES_ROOT, "x", 3, "v", 1), ERROR_INVALID_PARAMETER},
      {"null value", RegSetValue(HKEY_CLASSES_ROOT, "x", REG_SZ, nullptr, 0), ERROR_INVALID_PARAMETER},
      {"null result", RegCreateKey(HKEY_CLASSES_ROOT, "x", nullptr), ERROR_INVALID_PARAMETER},
      {"unknown handle", RegCreateKey(0x1234, "x", &key), ERROR_BADKEY},
      {"null size", RegQueryValue(again, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER},
      {"delete without sub-key", RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_INVALID_PARAMETER},
      {"close the root", RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rc, c.expected) << c.what;
  EXPECT_EQ(Query(again, nullptr), "<error 2>");
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "x"), "<error 2>");  // nothing of the refused calls was stored
}

TEST(Registry, PersistsAcrossContextsAndRoundTripsText) {
  // Declared outside both blocks, so the directory outlives the first context and the second one
  // starts on the same files.
  TempDir prefix;
  w16::Options options;
  options.prefix = prefix.path();
  // Contains what the file format itself uses: outer blanks, " = ", a line break and "^41", which
  // would come back as "A" if the caret were not escaped on writing.
  const std::string odd = " a = b ^41\r\nnext\tline ";
  {
    TestContext ctx(options);
    // The backslash splits this into two levels, "Odd key=^" and "sub", so the upper name holds
    // both the separator and the escape character.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Odd key=^\\sub", REG_SZ, odd.c_str(), 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Second", REG_SZ, "2", 1), ERROR_SUCCESS);
  }
  {
    // A new context has nothing in memory from the first, so what it finds must come from the
    // file.
    TestContext ctx(options);
    EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "ODD KEY=^\\SUB"), odd);
    char name[32];
    ASSERT_EQ(RegEnumKey(HKEY_CLASSES_ROOT, 0, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Odd key=^");
    // Four bytes hold "Sec" and the NUL. A cut name is still reported as success, so a caller gets
    // no sign that it is incomplete.
    ASSERT_EQ(RegEnumKey(HKEY_CLASSES_ROOT, 1, name, 4), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Sec");
  }
}

TEST(Registry, FailuresChangeNothing) {
  w16::Options options;
  options.memoryFileSystem = true;
  TestContext ctx(options);
  auto* fs = w16::dos::MemoryFs();
  ASSERT_NE(fs, nullptr);
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "keep", REG_SZ, "old", 3), ERROR_SUCCESS);
  std::string before;
  // The raw bytes before the faults, compared again at the end to show that no refused call
  // altered the file.
  ASSERT_TRUE(fs->ReadFile("C:\\WINDOWS\\REGDB.TXT", before));

  fs->InjectFault(w16::dos::Op::Write, "", DOSERR_WRITEFAULT, 100);
  // Starts as 5, so the 0 below shows that a failed create clears the handle.
  HKEY key = 5;
  EXPECT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "new", &key), ERROR_CANTWRITE);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "keep", REG_SZ, "changed", 7), ERROR_CANTWRITE);
  // Faults are lifted before the queries, so these report the stored state and not an injected
  // error.
  fs->ClearFaults();
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "keep"), "old");
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "new"), "<error 2>");

  fs->InjectFault(w16::dos::Op::Read, "C:\\WINDOWS\\REGDB.TXT", DOSERR_READFAULT, 100);
  // Setting a value first reads the existing database. If an unreadable file were taken for an
  // empty one, writing it back would lose "keep", so the call must stop with ERROR_CANTREAD.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "other", REG_SZ, "x", 1), ERROR_CANTREAD);
  fs->ClearFaults();
  std::string after;
  ASSERT_TRUE(fs->ReadFile("C:\\WINDOWS\\REGDB.TXT", after));
  EXPECT_EQ(after, before);
}

TEST(ShellLibrary, ExportsTheRegistryUnlessNoShell) {
  {
    TestContext ctx;
    HINSTANCE shell = LoadLibrary("SHELL.DLL");
    // A 16-bit LoadLibrary returns an error code below 32 when it fails, not null.
    ASSERT_GE(shell, 32);
    using CreateFn = LONG(WINAPI*)(HKEY, LPCSTR, HKEY FAR*);
    using SetFn = LONG(WINAPI*)(HKEY, LPCSTR, DWORD, LPCSTR, DWORD);
    using CloseFn = LONG(WINAPI*)(HKEY);
    // The step through void (*)() avoids GCC's warning about casts between unlike function types.
    // The final type must match the real signature, calling convention included.
    auto create = reinterpret_cast<CreateFn>(reinterpret_cast<void (*)()>(GetProcAddress(shell, "RegCreateKey")));
    auto set = reinterpret_cast<SetFn>(reinterpret_cast<void (*)()>(GetProcAddress(shell, "RegSetValue")));
    auto close = reinterpret_cast<CloseFn>(reinterpret_cast<void (*)()>(GetProcAddress(shell, "RegCloseKey")));
    // Stops here if an export is missing, since the calls below go through these pointers.
    ASSERT_TRUE(create && set && close);
    const char* names[] = {"RegOpenKey", "RegQueryValue", "RegDeleteKey", "RegEnumKey"};
    for (const char* n : names) EXPECT_NE(GetProcAddress(shell, n), nullptr) << n;
    EXPECT_EQ(GetProcAddress(shell, "RegFlyAway"), nullptr);
    HKEY key = 0;
    ASSERT_EQ(create(HKEY_CLASSES_ROOT, "SMP\\shell\\open", &key), ERROR_SUCCESS);
    ASSERT_EQ(set(key, "command", REG_SZ, "C:\\SAMPLE\\SAMPLE.EXE %1", 23), ERROR_SUCCESS);
    ASSERT_EQ(close(key), ERROR_SUCCESS);
    FreeLibrary(shell);
    // Asked directly and after FreeLibrary: the exported functions and the linked ones work on the
    // same database.
    EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP\\shell\\open\\command"), "C:\\SAMPLE\\SAMPLE.EXE %1");
  }
  {
    w16::Options options;
    options.noShell = true;
    TestContext ctx(options);
    // With noShell the library is refused by its bare name and by its full path.
    EXPECT_LT(LoadLibrary("SHELL.DLL"), 32);
    EXPECT_LT(LoadLibrary("C:\\WINDOWS\\SYSTEM\\shell.dll"), 32);
  }
}

// Keys deeper than the limit are refused, from the root or below an open
// key, and nothing of them is stored.
TEST(Registry, KeysDeeperThanTheLimitAreRefused) {
  TestContext ctx;
  // Builds a path without a leading backslash, with a different name at every level: levels(3) is
  // k0\k1\k2.
  auto levels = [](size_t n) {
    std::string path;
    for (size_t i = 0; i < n; ++i) path += (i ? "\\k" : "k") + std::to_string(i);
    return path;
  };
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, levels(w16::shell::kMaxKeyDepth).c_str(), &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // These ten levels begin the path created above, so the key already exists. Depth counts from
  // the root: seven more levels below this handle make 17 and are refused, six make 16 and fit.
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, levels(10).c_str(), &key), ERROR_SUCCESS);
  // Taken after the last permitted create, so the comparison below covers just the four refused
  // calls.
  std::string before = DatabaseFile(ctx);
  HKEY deep = 9;
  const struct {
    const char* what;
    LONG rc;
  } cases[] = {
      {"create from the root", RegCreateKey(HKEY_CLASSES_ROOT, levels(w16::shell::kMaxKeyDepth + 1).c_str(), &deep)},
      {"create below an open key", RegCreateKey(key, "a\\b\\c\\d\\e\\f\\g", &deep)},
      {"set from the root", RegSetValue(HKEY_CLASSES_ROOT, levels(3000).c_str(), REG_SZ, "v", 1)},
      {"set below an open key", RegSetValue(key, "a\\b\\c\\d\\e\\f\\g", REG_SZ, "v", 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rc, ERROR_INVALID_PARAMETER) << c.what;
  EXPECT_EQ(deep, 0);
  EXPECT_EQ(DatabaseFile(ctx), before);
  EXPECT_EQ(RegSetValue(key, "a\\b\\c\\d\\e\\f", REG_SZ, "v", 1), ERROR_SUCCESS);  // 16 levels
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// A database that a deep key made huge in an older file reads without its
// deep key and is written back small, its other keys kept.
TEST(Registry, ADeepKeyInTheFileIsDroppedNotMultiplied) {
  TestContext ctx;
  std::string deep;
  // 3,000 levels take 6,000 characters here, but written out with one line per ancestor they would
  // come to about 9 MB.
  for (int i = 0; i < 3000; ++i) deep += "\\a";
  w16test::WriteHostFile(ctx.prefix() + "/drive_c/windows/regdb.txt",
                         "\\SMP\\shell\\open\\command = C:\\SAMPLE\\SAMPLE.EXE %1\r\n" + deep + " = x\r\n");
  // Changing one value rewrites the whole file from what was read, which is where the deep key
  // disappears.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".tds", REG_SZ, "Tandrel.Script", 14), ERROR_SUCCESS);
  EXPECT_LT(DatabaseFile(ctx).size(), 200u) << DatabaseFile(ctx).substr(0, 200);
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "SMP\\shell\\open\\command"), "C:\\SAMPLE\\SAMPLE.EXE %1");
  // The deep line is dropped as a whole, not cut at the limit: even its first level is absent.
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "a"), "<error 2>");
}

// A change that would make the file larger than the reader reads fails and
// leaves the database as it was, readable; smaller changes still work.
TEST(Registry, NoDatabaseIsWrittenThatCouldNotBeRead) {
  TestContext ctx;
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "keep", REG_SZ, "old", 3), ERROR_SUCCESS);
  std::string before = DatabaseFile(ctx);
  // The value alone is as long as the limit, so its line with the key name must exceed it.
  std::string big(w16::dos::kProfileLimit, 'x');
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "big", REG_SZ, big.c_str(), (DWORD)big.size()), ERROR_OUTOFMEMORY);
  EXPECT_EQ(DatabaseFile(ctx), before);
  std::string fits(w16::dos::kProfileLimit - before.size() - 10, 'y');  // "\fits = " and CR LF
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "fits", REG_SZ, fits.c_str(), (DWORD)fits.size()), ERROR_SUCCESS);
  // The old text, 10 bytes of line and the value add up to exactly the limit, so a file of that
  // size is still accepted.
  EXPECT_EQ(DatabaseFile(ctx).size(), w16::dos::kProfileLimit);
  EXPECT_EQ(Query(HKEY_CLASSES_ROOT, "keep"), "old");
  HKEY key = 0;
  // Even a key without a value needs a line, here 10 bytes, and the file is already full.
  EXPECT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "more", &key), ERROR_OUTOFMEMORY);
  // Deleting makes the text shorter, so it works on a full database and is the way out of that
  // state.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "fits"), ERROR_SUCCESS);
  EXPECT_EQ(DatabaseFile(ctx), before);
}
