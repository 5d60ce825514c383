#include "dos/name_table.h"

#include <dirent.h>

#include <algorithm>
#include <functional>

namespace w16::dos {

uint64_t NameTable::HashOf(const std::string& key) {
  uint64_t h = std::hash<std::string>{}(key);
  // The top bits pick the slot: they are mixed well enough only after a
  // multiplication (Fibonacci hashing), whatever the string hash is.
  h *= 0x9E3779B97F4A7C15ull;
  return h ? h : 1;
}

template <typename F>
bool NameTable::Each(const std::string& key, uint64_t hash, F f) const {
  if (slots_.empty()) return false;
  for (size_t at = Home(hash); slots_[at].hash != 0; at = Next(at)) {
    const Slot& s = slots_[at];
    if (s.hash == hash && s.key == key && f(s)) return true;
  }
  return false;
}

void NameTable::Set(const std::string& key, const std::string& host, unsigned char type, bool keepKnownType) {
  uint64_t hash = HashOf(key);
  if (Slot* s = SlotOf(key, hash, host)) {
    if (!(keepKnownType && type == DT_UNKNOWN)) s->spelling.type = type;
    return;
  }
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  Place(Slot{hash, key, Spelling{host, type}});
  ++used_;
}

NameTable::Slot* NameTable::SlotOf(const std::string& key, uint64_t hash, const std::string& host) {
  if (slots_.empty()) return nullptr;
  for (size_t at = Home(hash); slots_[at].hash != 0; at = Next(at)) {
    Slot& s = slots_[at];
    if (s.hash == hash && s.key == key && s.spelling.host == host) return &s;
  }
  return nullptr;
}

void NameTable::Place(Slot&& slot) {
  size_t at = Home(slot.hash);
  while (slots_[at].hash != 0) at = Next(at);
  slots_[at] = std::move(slot);
}

void NameTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  size_t size = old.empty() ? 16 : old.size() * 2;
  slots_ = std::vector<Slot>(size);
  shift_ = 64;
  for (size_t s = size; s > 1; s >>= 1) --shift_;
  for (Slot& s : old)
    if (s.hash != 0) Place(std::move(s));
}

void NameTable::Erase(const std::string& key, const std::string& host) {
  Slot* found = SlotOf(key, HashOf(key), host);
  if (!found) return;
  // Backward shift: each later slot of the run that may stand in the hole
  // (its home is not between the hole and itself) moves into it, so that
  // every lookup still finds its run unbroken.
  size_t hole = (size_t)(found - slots_.data());
  for (size_t next = Next(hole); slots_[next].hash != 0; next = Next(next)) {
    size_t home = Home(slots_[next].hash);
    bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (between) continue;
    slots_[hole] = std::move(slots_[next]);
    hole = next;
  }
  slots_[hole] = Slot{};
  --used_;
}

const NameTable::Spelling* NameTable::Only(const std::string& key) const {
  const Spelling* only = nullptr;
  bool several = Each(key, HashOf(key), [&](const Slot& s) {
    if (only) return true;
    only = &s.spelling;
    return false;
  });
  return several ? nullptr : only;
}

std::vector<NameTable::Spelling> NameTable::All(const std::string& key) const {
  std::vector<Spelling> all;
  Each(key, HashOf(key), [&](const Slot& s) {
    all.push_back(s.spelling);
    return false;
  });
  std::sort(all.begin(), all.end(), [](const Spelling& a, const Spelling& b) { return a.host < b.host; });
  return all;
}

bool NameTable::Has(const std::string& key) const {
  return Each(key, HashOf(key), [](const Slot&) { return true; });
}

}  // namespace w16::dos
