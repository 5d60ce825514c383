#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/registry_db.h"

using namespace w16::shell;
using namespace std::string_literals;

TEST(RegistryDb, PathsSplitAndKeysMatchRegardlessOfCase) {
  // Empty parts are dropped, so leading, doubled and trailing backslashes make no keys without a
  // name.
  EXPECT_EQ(SplitKeyPath("\\a\\\\b c\\"), (std::vector<std::string>{"a", "b c"}));
  EXPECT_TRUE(SplitKeyPath("").empty());
  RegKey root;
  // CreateKey makes each missing level and returns the last key, ready for its value to be set.
  CreateKey(root, {"SMP", "shell", "open"}).value = "x";
  CreateKey(root, {"smp", "SHELL", "print"});
  ASSERT_EQ(root.subKeys.size(), 1u);
  EXPECT_EQ(root.subKeys[0]->name, "SMP");  // the case of its creation
  ASSERT_NE(FindKey(root, {"Smp", "Shell", "OPEN"}), nullptr);
  EXPECT_EQ(FindKey(root, {"Smp", "Shell", "OPEN"})->value, "x");
  EXPECT_EQ(FindKey(root, {"smp", "nothing"}), nullptr);
  EXPECT_FALSE(RemoveKey(root, {"smp", "nothing"}));
  // An empty path means the root, which cannot be removed.
  EXPECT_FALSE(RemoveKey(root, {}));
  EXPECT_TRUE(RemoveKey(root, {"SMP", "shell"}));
  EXPECT_EQ(FindKey(root, {"SMP", "shell", "open"}), nullptr);
  EXPECT_NE(FindKey(root, {"SMP"}), nullptr);
}

TEST(RegistryDb, FileFormIsOneLinePerKey) {
  RegKey root;
  CreateKey(root, {".tds"}).value = "Tandrel.Script";
  CreateKey(root, {"Tandrel.Script", "shell", "open", "command"}).value = "C:\\TANDREL\\TAVRIN.EXE %1";
  std::string text = FormatDatabase(root);
  EXPECT_NE(text.find("\r\n\\.tds = Tandrel.Script\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\\Tandrel.Script\\shell\\open\\command = C:\\TANDREL\\TAVRIN.EXE %1\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n\\Tandrel.Script\\shell = \r\n"), std::string::npos) << text;
}

TEST(RegistryDb, AnyTextRoundTrips) {
  std::string allBytes;
  for (int c = 1; c < 256; ++c) allBytes += (char)c;
  const std::string values[] = {"", " lead and trail ", "a = b", "^41 ^^ ^", "line\r\nbreak\n", allBytes};
  const std::string names[] = {"k=v", " sp ", "^5C", "\t\x01", allBytes.substr(0, 91) + allBytes.substr(92)};
  RegKey root;
  root.value = "root value";
  for (size_t i = 0; i < std::size(names); ++i)
    for (size_t j = 0; j < std::size(values); ++j)
      CreateKey(root, {names[i], "v" + std::to_string(j)}).value = values[j];
  RegKey back;
  ParseDatabase(FormatDatabase(root), back);
  EXPECT_EQ(back.value, "root value");
  ASSERT_EQ(back.subKeys.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(back.subKeys[i]->name, names[i]);
    for (size_t j = 0; j < std::size(values); ++j) {
      RegKey* k = FindKey(back, {names[i], "v" + std::to_string(j)});
      ASSERT_NE(k, nullptr);
      EXPECT_EQ(k->value, values[j]) << i << " " << j;
    }
  }
  EXPECT_EQ(FormatDatabase(back), FormatDatabase(root));
}

TEST(RegistryDb, DamagedFileIsReadWithoutHarm) {
  std::string text =
      "garbage line\r\n\\a=no blanks\n\\b\\\\c = deep\r\n\\no equals\r\n=\\x\r\n\\bad ^G escape = ^zz\r\n"
      "\\nul = a\0b\r\n\\z\0 = hidden\r\n"s +
      std::string(50000, '\\') + "\\" + std::string(3, '\xff');
  RegKey root;
  ParseDatabase(text, root);
  ASSERT_NE(FindKey(root, {"a"}), nullptr);
  EXPECT_EQ(FindKey(root, {"a"})->value, "no blanks");
  ASSERT_NE(FindKey(root, {"b", "c"}), nullptr);
  EXPECT_EQ(FindKey(root, {"b", "c"})->value, "deep");
  EXPECT_EQ(FindKey(root, {"no equals"}), nullptr);
  ASSERT_NE(FindKey(root, {"bad ^G escape"}), nullptr);
  EXPECT_EQ(FindKey(root, {"bad ^G escape"})->value, "^zz");
  ASSERT_NE(FindKey(root, {"nul"}), nullptr);
  EXPECT_EQ(FindKey(root, {"nul"})->value, "a");
  EXPECT_EQ(FindKey(root, {"z"}), nullptr);
  // Parsing what we wrote gives the same tree again.
  RegKey again;
  ParseDatabase(FormatDatabase(root), again);
  EXPECT_EQ(FormatDatabase(again), FormatDatabase(root));
}

// Many sibling keys read in linear time, each once however its later
// lines spell it; a name holding "\" is not a path of two levels.
TEST(RegistryDb, LargeDatabasesReadEachKeyOnce) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += "\\.e" + std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 50000; ++i) text += "\\.E" + std::to_string(i) + "\\shell = s\r\n";
  text += "\\a^5Cb = one\r\n\\a\\b = two\r\n";
  w16::shell::RegKey root;
  w16::shell::ParseDatabase(text, root);
  // 50000 keys from the first loop, none from the second, which spells them with a capital E, and
  // two from the last lines: "a\b" written with an escape, and "a" with the sub-key "b".
  ASSERT_EQ(root.subKeys.size(), 50002u);
  EXPECT_EQ(root.subKeys[49999]->name, ".e49999");
  EXPECT_EQ(root.subKeys[49999]->value, "v49999");
  ASSERT_EQ(root.subKeys[49999]->subKeys.size(), 1u);
  EXPECT_EQ(root.subKeys[50000]->name, "a\\b");
  EXPECT_EQ(root.subKeys[50000]->value, "one");
  EXPECT_EQ(root.subKeys[50001]->subKeys[0]->value, "two");
}

// A key deeper than the limit is skipped when read, however the text spells
// it, so a few kilobytes of text never make a tree whose text is megabytes;
// the text of what was read stays within a small multiple of its input.
TEST(RegistryDb, DeepKeysAreSkippedAndTheTextStaysLinear) {
  auto levels = [](size_t n, const std::string& name) {
    std::string path;
    for (size_t i = 0; i < n; ++i) path += "\\" + name;
    return path;
  };
  const struct {
    const char* what;
    std::string text;
    size_t depth;  // of the tree read; 0: nothing
  } cases[] = {
      {"at the limit", levels(kMaxKeyDepth, "k") + " = v\r\n", kMaxKeyDepth},
      {"one level deeper", levels(kMaxKeyDepth + 1, "k") + " = v\r\n", 0},
      {"3,000 levels in 6 KB", levels(3000, "a") + " = v\r\n", 0},
      {"400 KB of levels", levels(200000, "b") + " = v\r\n", 0},
      {"empty levels do not count", levels(kMaxKeyDepth, "k") + std::string(5000, '\\') + "^00\\ = v\r\n",
       kMaxKeyDepth},
      {"deep lines beside a kept one", "\\keep = 1\r\n" + levels(5000, "c") + " = v\r\n", 1},
  };
  for (const auto& c : cases) {
    RegKey root;
    ParseDatabase(c.text, root);
    size_t depth = 0;
    for (const RegKey* k = &root; !k->subKeys.empty(); k = k->subKeys[0].get()) ++depth;
    EXPECT_EQ(depth, c.depth) << c.what;
    EXPECT_LE(FormatDatabase(root).size(), 100 + 10 * c.text.size()) << c.what;
  }
  // The deepest key a line may name, repeated under many parents, is
  // written as a bounded multiple of the text that made it.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "\\p" + std::to_string(i) + levels(kMaxKeyDepth - 1, "name") + " = v\r\n";
  RegKey root;
  ParseDatabase(text, root);
  EXPECT_EQ(root.subKeys.size(), 2000u);
  EXPECT_LE(FormatDatabase(root).size(), (kMaxKeyDepth / 2 + 2) * text.size());
}

// The text is given up as soon as it passes its limit; up to it, it is the
// whole text.
TEST(RegistryDb, TextLongerThanItsLimitIsRefused) {
  RegKey root;
  CreateKey(root, {"a"}).value = std::string(1000, 'x');
  CreateKey(root, {"b"}).value = "y";
  std::string whole = FormatDatabase(root);
  EXPECT_EQ(FormatDatabase(root, whole.size()), whole);
  EXPECT_EQ(FormatDatabase(root, whole.size() - 1), "");
  EXPECT_EQ(FormatDatabase(root, 10), "");
}
