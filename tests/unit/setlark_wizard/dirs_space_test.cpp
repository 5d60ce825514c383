// Directories and space: NormalizePath's forms, making every missing level
// of the destination, the space the files need cluster by cluster, and the
// figures as the panel shows them.
#include <gtest/gtest.h>

#include <cstring>

#include "path_text.h"
#include "setlark_harness.h"
#include "tavrin_harness.h"
#include "text_resources.h"

namespace {

// Loads the texts that the error boxes need and clears InstallInfo, a global that would otherwise
// carry one test's sizes and directory into the next.
bool StartSetlarkTexts(HINSTANCE inst) {
  InitTextResources(inst);
  InstallInfo = INSTALLINFO{};
  return true;
}

// A host program with Setlark's texts, for calling its routines on the
// program thread.
class Host : public tavrintest::ProgramHost {
 public:
  // There is no shutdown function because the startup creates nothing that has to be released.
  Host() : ProgramHost(tavrintest::HostStartup{StartSetlarkTexts, nullptr}) {}
};

TEST(NormalizePath, InterpretsEachFormAgainstTheFieldsValue) {
  struct Case {
    const char *base, *text, *result;  // result 0: rejected, the field kept
  } cases[] = {
      {"C:\\SAMPLE", "\\APPS\\EDIT", "C:\\APPS\\EDIT"},
      {"C:\\SAMPLE", "D:\\TOOLS", "D:\\TOOLS"},
      {"C:\\SAMPLE", "D:\\", "D:\\"},
      {"C:\\SAMPLE", "A:", "A:\\"},
      {"C:\\SAMPLE", "D:TOOLS", "D:\\TOOLS"},
      {"C:\\APPS\\EDIT", ".", "C:\\APPS\\EDIT"},
      {"C:\\", ".", "C:\\"},
      {"C:\\APPS", ".\\EDIT", "C:\\APPS\\EDIT"},
      {"C:\\", ".\\EDIT", "C:\\EDIT"},
      {"C:\\APPS", ".\\", nullptr},
      {"C:\\APPS", ".X", "C:\\APPS"},
      {"C:\\APPS\\EDIT", "..\\TOOLS", "C:\\APPS\\TOOLS"},
      {"C:\\APPS\\EDIT", "..\\..\\TOOLS", "C:\\TOOLS"},
      {"C:\\APPS", "..\\..\\..\\TOOLS", "C:\\TOOLS"},  // at the root nothing more goes
      {"C:\\A\\B\\C", "..\\..", "C:\\A"},
      {"C:\\APPS\\EDIT", "..", "C:\\APPS"},
      {"C:\\APPS", "..", "C:\\"},
      {"C:\\APPS", "..\\", nullptr},
      {"C:\\SAMPLE", "apps\\edit", "C:\\apps\\edit"},  // from the drive's root; DIRS upper-cases
      {"C:\\SAMPLE", "", "C:\\"},
      {"A:", "A:", "A:\\"},
      {"C:\\SAMPLE", "\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
       nullptr},  // C:\ and 65 characters do not fit the field
  };
  Host host;
  for (const Case& c : cases) {
    host.Now([&] {
      char field[67];
      lstrcpy(field, c.base);
      BOOL ok = NormalizePath(c.text, field);
      EXPECT_EQ(ok, c.result != nullptr) << c.base << " + " << c.text;
      EXPECT_STREQ(field, c.result ? c.result : c.base) << c.base << " + " << c.text;
    });
  }
}

TEST(MakeDirectoryPath, MakesTheMissingLevelsInOrder) {
  Host host;
  host.Now([] {
    // Only the first level exists, so the call below has to make EDIT before it can make SUB
    // inside it.
    Host::Fs().AddDirectory("C:\\APPS");
    EXPECT_TRUE(MakeDirectoryPath("C:\\APPS\\EDIT\\SUB"));
    EXPECT_TRUE(Host::Fs().Exists("C:\\APPS\\EDIT"));
    EXPECT_TRUE(Host::Fs().Exists("C:\\APPS\\EDIT\\SUB"));
    // Every level present: nothing to do, and success.
    EXPECT_TRUE(MakeDirectoryPath("C:\\APPS\\EDIT\\SUB"));
    EXPECT_TRUE(MakeDirectoryPath("C:\\"));
    // A level that can be neither entered nor made.
    Host::Fs().SetWriteProtected('C', true);
    // The failure comes at OTHER, the first missing level; the existing C:\APPS above it does not
    // make the call succeed.
    EXPECT_FALSE(MakeDirectoryPath("C:\\APPS\\OTHER\\SUB"));
    EXPECT_FALSE(Host::Fs().Exists("C:\\APPS\\OTHER"));
  });
}

TEST(ComputeSpace, CountsWholeClustersAndOneMoreForAnExactMultiple) {
  Host host;
  struct Case {
    unsigned freeClusters;
    BOOL enough;
  } cases[] = {{4, TRUE}, {5, TRUE}, {3, FALSE}};  // 8192 bytes needed: 4 clusters
  for (const Case& c : cases) {
    host.Now([&] {
      w16::dos::MemoryFileSystem::DriveConfig d;
      // A cluster is 512 * 4 = 2048 bytes, the unit in which both the need and the free space are
      // counted.
      d.bytesPerSector = 512;
      d.sectorsPerCluster = 4;
      d.freeClusters = c.freeClusters;
      Host::Fs().AddDrive('D', d);
      // The drive letter is in lower case while the drive was added as 'D'; the query has to find
      // it all the same.
      lstrcpy(InstallInfo.DestDir, "d:\\APP");
      InstallInfo.NumSourceFiles = 3;
      // Each file takes size / 2048 + 1 clusters: 1 byte takes 1, 2048 bytes take 2 and an empty
      // file takes 1. Together that is 4 clusters, or 8192 bytes.
      InstallInfo.FileSizes[0] = 1;
      InstallInfo.FileSizes[1] = 2048;
      InstallInfo.FileSizes[2] = 0;
      long available = -1;
      EXPECT_EQ(ComputeSpace(0, &available), c.enough) << c.freeClusters;
      // The host and InstallInfo stay the same for all three cases, so a sum that was not
      // restarted on each call would show up here as 16384.
      EXPECT_EQ(InstallInfo.SpaceRequired, 8192);
      // The free space is reported even when it is too small: 3 clusters give 6144.
      EXPECT_EQ(available, 2048L * c.freeClusters);
    });
  }
}

TEST(ComputeSpace, ATotalBeyond32BitsIsNeverEnough) {
  // Two files of 2^31 - 1 bytes on the largest drive DOS reports: the sum
  // would wrap in 32 bits.
  Host host;
  host.Now([&] {
    w16::dos::MemoryFileSystem::DriveConfig d;
    d.bytesPerSector = 512;
    d.sectorsPerCluster = 64;
    d.freeClusters = 65535;
    Host::Fs().AddDrive('D', d);
    lstrcpy(InstallInfo.DestDir, "D:\\APP");
    InstallInfo.NumSourceFiles = 2;
    InstallInfo.FileSizes[0] = InstallInfo.FileSizes[1] = 2147483647L;
    long available = -1;
    EXPECT_FALSE(ComputeSpace(0, &available));
    EXPECT_EQ(InstallInfo.SpaceRequired, 4294967296L);
    EXPECT_EQ(available, 2147450880L);
  });
}

TEST(ComputeSpace, AGivenUpQueryIsNotEnough) {
  Host host;
  host.Start([] {
    w16::dos::MemoryFileSystem::DriveConfig d;
    d.removable = true;
    d.diskPresent = false;
    Host::Fs().AddDrive('A', d);
    lstrcpy(InstallInfo.DestDir, "A:\\APP");
    long available = 0;
    EXPECT_FALSE(ComputeSpace(0, &available));
  });
  ASSERT_TRUE(host.app().Wait("Setlark"));
  ASSERT_TRUE(host.app().Press("Cancel"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Boxes("Setlark"),
            (std::vector<std::string>{"No disk in drive A:\\rInsert disk and try again. -> Cancel"}));
}

TEST(FormatThousands, PutsACommaBeforeEachGroupOfThree) {
  struct Case {
    long value;
    int size;
    const char* text;
  } cases[] = {
      {0, 16, "0"},
      {999, 16, "999"},
      {1000, 16, "1,000"},
      {1234567, 16, "1,234,567"},
      {-1234567, 16, "-1,234,567"},
      {2147483647L, 16, "2,147,483,647"},
      {-2147483647L - 1, 16, "-2,147,483,648"},
      {1234567, 6, "1,234"},                       // cut to the buffer
      {4294967296L + 65536, 24, "4,295,032,832"},  // beyond 32 bits, as compared
  };
  Host host;
  for (const Case& c : cases) {
    host.Now([&] {
      char buffer[24];
      std::memset(buffer, 'x', sizeof buffer);
      FormatThousands(c.value, buffer, c.size);
      EXPECT_STREQ(buffer, c.text) << c.value;
      for (int i = lstrlen(buffer); i < c.size; i++) EXPECT_EQ(buffer[i], 0) << "zero-filled over its size";
    });
  }
}

// The base is the number given to drive A, so C: with base 1 is 3 and d with base 0 is also 3.
// Only the letter counts, in either case; the colon and the path may be absent.
TEST(DriveNumber, CountsFromTheBase) {
  Host host;
  host.Now([] {
    EXPECT_EQ(DriveNumber("a:\\X", 1), 1);
    EXPECT_EQ(DriveNumber("C:", 1), 3);
    EXPECT_EQ(DriveNumber("d", 0), 3);
  });
}

}  // namespace
