// The ASSOC step: the registration database on 3.10 and later, WIN.INI's
// [Extensions] line on every version, nothing on No.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>

#include "base/context.h"
#include "harness.h"
#include "setlark_ids.h"

using stepstest::StepsHost;

namespace {

std::string Command(const char* ext) {
  char value[256] = "";
  LONG cb = sizeof value;
  std::string key = std::string(ext) + "\\shell\\open\\command";
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &cb) != ERROR_SUCCESS) return "<none>";
  return value;
}

std::string Extension(const char* ext) {
  char value[256] = "";
  GetProfileString("Extensions", ext, "<none>", value, sizeof value);
  return value;
}

TEST(AssocStep, OffersTheAssociationAndWritesBothPlacesOnYes) {
  // Yes and No both end with 1, so only the two stored texts tell them apart. Without SHELL.DLL on
  // 3.10 the step ends with 99 and WIN.INI stays unwritten too.
  const struct Case {
    const char* what;
    WORD version;
    bool noShell;
    const char* button;
    int result;
    const char* command;    // in the registration database
    const char* extension;  // in WIN.INI
  } cases[] = {
      {"3.10, Yes", 0x030A, false, "Yes", 1, "C:\\SAMPLE\\SAMPLE.EXE %1", "C:\\SAMPLE\\SAMPLE.EXE ^.SMP"},
      {"3.00, Yes", 0x0300, false, "Yes", 1, "<none>", "C:\\SAMPLE\\SAMPLE.EXE ^.SMP"},
      {"3.10 without SHELL.DLL", 0x030A, true, "Yes", 99, "<none>", "<none>"},
      {"No", 0x030A, false, "No", 1, "<none>", "<none>"},
      {"Cancel", 0x030A, false, "Cancel", 2, "<none>", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepsHost host;
    host.Now([&] {
      stepstest::UseSampleInstall();
      WindowsVersion = c.version;
      w16::Ctx().mutableOptions().noShell = c.noShell;
    });
    host.Run("Assoc", ASSOCDLGPROC);
    ASSERT_TRUE(host.app().WaitText("Do you want Setlark to set up this association for you?"));
    EXPECT_EQ(tavrintest::ItemText(host, IDC_AS_OFFER),
              "It is possible to set up an association in File Manager, so that if you double-click on files "
              "with the extension 'SMP', File Manager will run Sample Editor and execute the file.");
    ASSERT_TRUE(host.app().Press(c.button));
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), c.result);
    host.Now([&] {
      // Put back before the checks, because Command itself queries the registration database,
      // whose functions belong to SHELL.DLL.
      w16::Ctx().mutableOptions().noShell = false;
      EXPECT_EQ(Command("SMP"), c.command);
      EXPECT_EQ(Extension("SMP"), c.extension);
    });
  }
}

TEST(AssocStep, AnExistingAssociationIsReplacedInBothPlaces) {
  StepsHost host;
  host.Now([] {
    stepstest::UseSampleInstall();
    HKEY key;
    // RegCreateKey makes the missing keys along the path. The value then set under "command" is
    // the one Command reads.
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "SMP\\shell\\open", &key), ERROR_SUCCESS);
    RegSetValue(key, "command", REG_SZ, "C:\\OLD\\OLD.EXE %1", 0);
    RegCloseKey(key);
    WriteProfileString("Extensions", "SMP", "C:\\OLD\\OLD.EXE ^.SMP");
    // Called directly, without the dialog; it returns the same 1 that the step gives on Yes.
    EXPECT_EQ(RegisterAssociation(), 1);
    EXPECT_EQ(Command("SMP"), "C:\\SAMPLE\\SAMPLE.EXE %1");
    EXPECT_EQ(Extension("SMP"), "C:\\SAMPLE\\SAMPLE.EXE ^.SMP");
  });
}

// The longest offer (a five-letter extension, a 39-character name) is
// shown whole.
TEST(AssocStep, TheLongestOfferIsShownWhole) {
  StepsHost host;
  const std::string name(39, 'n');
  host.Now([&] {
    stepstest::UseSampleInstall();
    lstrcpy(InstallInfo.SetupAssoc, "ABCDE");
    lstrcpy(InstallInfo.AppName, name.c_str());
  });
  host.Run("Assoc", ASSOCDLGPROC);
  ASSERT_TRUE(host.app().WaitText("Do you want Setlark"));
  std::string offer = tavrintest::ItemText(host, IDC_AS_OFFER);
  // The fixed wording has 161 characters; with 5 for the extension and 39 for the name that makes
  // 205, so a shorter result means the text was cut.
  EXPECT_EQ(offer.size(), 205u);
  EXPECT_NE(offer.find("'ABCDE', File Manager will run " + name + " and execute the file."), std::string::npos);
  ASSERT_TRUE(host.app().Press("No"));
  ASSERT_TRUE(host.WaitFinished());
}

}  // namespace
