// The CRC that guards Setlark's information and read-me files.
#include <gtest/gtest.h>

#include <cstring>

#include "setlark.h"

namespace {

WORD CrcOf(const char* text) { return Crc16((const BYTE*)text, (WORD)std::strlen(text)); }

TEST(Crc16, MatchesTheCatalogueCheckValueAndTheEmptyText) {
  EXPECT_EQ(10673, CrcOf("123456789"));  // 0x29B1
  EXPECT_EQ(65535, CrcOf(""));
}

// Values of an information file's texts, as the tool that writes such files
// must compute them.
TEST(Crc16, GivesTheValuesOfAnInformationFilesTexts) {
  const struct {
    const char* text;
    WORD crc;
  } cases[] = {
      {"1.02", 20702},
      {"Sample Editor", 46420},
      {"SAMPLE.EXE", 59217},
      {"C:\\SAMPLE", 23018},
      {"2", 63457},
      {"48128", 7159},
      {"README.TXT", 49170},
      {"9", 18058},
      {"203", 25852},
      {"Sample Tools", 61500},
      {"C:\\WINDOWS\\SAMPLE.GRP", 1055},
      {"10673", 30317},
      {"SMP", 60007},
  };
  for (const auto& c : cases) EXPECT_EQ(c.crc, CrcOf(c.text)) << c.text;
}

TEST(Crc16, CoversEveryByteOfALongBuffer) {
  static BYTE data[65535];
  for (size_t i = 0; i < sizeof(data); i++) data[i] = (BYTE)(i * 7);
  WORD whole = Crc16(data, sizeof(data));
  data[sizeof(data) - 1] ^= 1;
  EXPECT_NE(whole, Crc16(data, sizeof(data)));
}

}  // namespace
