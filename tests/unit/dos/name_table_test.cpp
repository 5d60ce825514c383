// The flat table of a directory's names, against a map that does the same.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dos/name_table.h"

namespace {

using w16::dos::NameTable;
using Model = std::map<std::string, std::map<std::string, unsigned char>>;

std::vector<std::pair<std::string, unsigned char>> AllOf(const NameTable& t, const std::string& key) {
  std::vector<std::pair<std::string, unsigned char>> got;
  for (const NameTable::Spelling& s : t.All(key)) got.emplace_back(s.host, s.type);
  return got;
}

void ExpectSame(const NameTable& t, const Model& m, const std::vector<std::string>& keys) {
  size_t spellings = 0;
  for (const auto& [key, hosts] : m) spellings += hosts.size();
  ASSERT_EQ(t.Size(), spellings);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    auto it = m.find(key);
    std::vector<std::pair<std::string, unsigned char>> want;
    if (it != m.end()) want.assign(it->second.begin(), it->second.end());
    ASSERT_EQ(AllOf(t, key), want);
    NameTable::Spelling only;
    ASSERT_EQ(t.OnlySpelling(key, only), want.size() == 1);
    if (want.size() == 1) {
      EXPECT_EQ(only.host, want[0].first);
    }
  }
}

TEST(NameTable, SpellingsAddedChangedAndRemovedAsAMapWouldKeepThem) {
  // Many names growing the table through several sizes, removals that
  // close gaps in runs of slots (and across the end of the table), and
  // names of several spellings, some too long to be kept in a slot; names
  // that begin with every letter, spelled in lower case or capitalised.
  std::vector<std::string> keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(std::string(1, c) + "ETA.TXT");
  for (int i = 0; i < 600; ++i) keys.push_back("F" + std::to_string(i) + ".DAT");
  keys.push_back("A-NAME-LONGER-THAN-SIXTEEN.TXT");
  std::mt19937 random(1234);
  NameTable table;
  Model model;
  const unsigned char types[] = {DT_REG, DT_DIR, DT_UNKNOWN};
  for (int step = 0; step < 20000; ++step) {
    const std::string& key = keys[random() % (step < 5000 ? keys.size() : 40)];
    // The name itself, its lower case, capitalised, another spelling, one
    // that is long.
    std::string host = key;
    if (random() % 3 == 0)
      for (char& c : host) c = (char)std::tolower((unsigned char)c);
    else if (random() % 2 == 0)
      for (size_t i = 1; i < host.size(); ++i) host[i] = (char)std::tolower((unsigned char)host[i]);
    if (random() % 3 == 0) host[0] = 'f';
    if (random() % 5 == 0) host += "-long-host-spelling";
    unsigned char type = types[random() % 3];
    if (random() % 3 == 0) {
      table.Erase(key, host);
      auto it = model.find(key);
      if (it != model.end() && it->second.erase(host) && it->second.empty()) model.erase(it);
    } else {
      bool keep = random() % 2;
      table.Set(key, host, type, keep);
      auto [at, added] = model[key].emplace(host, type);
      if (!added && !(keep && type == DT_UNKNOWN)) at->second = type;
    }
    if (step % 997 == 0) ExpectSame(table, model, keys);
  }
  ExpectSame(table, model, keys);
  // Emptied and filled again, the table answers as a new one.
  for (const auto& [key, hosts] : Model(model))
    for (const auto& [host, type] : hosts) table.Erase(key, host);
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_TRUE(table.All(keys[0]).empty());
  table.Set("X.TXT", "x.txt", DT_REG);
  NameTable::Spelling only;
  ASSERT_TRUE(table.OnlySpelling("X.TXT", only));
  EXPECT_EQ(only.host, "x.txt");
  EXPECT_EQ(only.type, DT_REG);
}

TEST(NameTable, AnEmptyTableHasNothing) {
  NameTable table;
  NameTable::Spelling only;
  EXPECT_FALSE(table.OnlySpelling("A", only));
  EXPECT_TRUE(table.All("A").empty());
  table.Erase("A", "a");
  EXPECT_EQ(table.Size(), 0u);
}

}  // namespace
