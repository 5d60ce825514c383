#include "name_table.h"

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

namespace {

// The ASCII lower case of `key`, or false when `key` has no such form:
// every character ASCII (the spelling a host name of plain letters has).
bool AsciiLower(std::string_view key, std::string& out) {
  out.resize(key.size());
  for (size_t i = 0; i < key.size(); ++i) {
    unsigned char c = (unsigned char)key[i];
    if (c >= 0x80) return false;
    out[i] = (char)(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return true;
}

}  // namespace

std::string NameTable::HostOf(const Slot& s) const {
  std::string key(KeyOf(s));
  switch (s.form) {
    case AsKey: return key;
    case AsLowerKey: {
      std::string lower;
      AsciiLower(key, lower);
      return lower;
    }
    default: return std::string(chars_.data() + s.at + (KeyInline(s) ? 0 : s.keyLength), s.hostLength);
  }
}

bool NameTable::HostIs(const Slot& s, const std::string& host) const {
  if (s.hostLength != host.size()) return false;
  std::string_view key = KeyOf(s);
  switch (s.form) {
    case AsKey: return key == host;
    case AsLowerKey:
      for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = (unsigned char)key[i];
        if ((char)(c >= 'A' && c <= 'Z' ? c + 32 : c) != host[i]) return false;
      }
      return true;
    default: return std::string_view(chars_.data() + s.at + (KeyInline(s) ? 0 : s.keyLength), s.hostLength) == host;
  }
}

template <typename F>
bool NameTable::Each(const std::string& key, uint64_t hash, F f) const {
  if (slots_.empty()) return false;
  for (size_t at = Home(hash); slots_[at].hash != 0; at = Next(at)) {
    const Slot& s = slots_[at];
    if (s.hash == hash && KeyOf(s) == key && f(s)) return true;
  }
  return false;
}

NameTable::Slot* NameTable::SlotOf(const std::string& key, uint64_t hash, const std::string& host) {
  if (slots_.empty()) return nullptr;
  for (size_t at = Home(hash); slots_[at].hash != 0; at = Next(at)) {
    Slot& s = slots_[at];
    if (s.hash == hash && KeyOf(s) == key && HostIs(s, host)) return &s;
  }
  return nullptr;
}

void NameTable::Set(const std::string& key, const std::string& host, unsigned char type, bool keepKnownType) {
  // Directory entries' names are far shorter; longer ones cannot be there.
  if (key.size() > 0xFFFF || host.size() > 0xFFFF) return;
  uint64_t hash = HashOf(key);
  if (Slot* s = SlotOf(key, hash, host)) {
    if (!(keepKnownType && type == DT_UNKNOWN)) s->type = type;
    return;
  }
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  Slot s{};
  s.hash = hash;
  s.at = (uint32_t)chars_.size();
  s.keyLength = (uint16_t)key.size();
  s.hostLength = (uint16_t)host.size();
  s.type = type;
  std::string lower;
  s.form = host == key ? AsKey : AsciiLower(key, lower) && lower == host ? AsLowerKey : InChars;
  if (KeyInline(s))
    key.copy(s.key, key.size());
  else
    chars_ += key;
  if (s.form == InChars) chars_ += host;
  Place(s);
  ++used_;
}

void NameTable::Place(const Slot& slot) {
  size_t at = Home(slot.hash);
  while (slots_[at].hash != 0) at = Next(at);
  slots_[at] = slot;
}

void NameTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  size_t size = old.empty() ? 16 : old.size() * 2;
  slots_.assign(size, Slot{});
  shift_ = 64;
  for (size_t s = size; s > 1; s >>= 1) --shift_;
  for (const Slot& s : old)
    if (s.hash != 0) Place(s);
}

void NameTable::Erase(const std::string& key, const std::string& host) {
  Slot* found = SlotOf(key, HashOf(key), host);
  if (!found) return;
  unused_ += CharsOf(*found);
  // Backward shift: each later slot of the run that may stand in the hole
  // (its home is not between the hole and itself) moves into it, so that
  // every lookup still finds its run unbroken.
  size_t hole = (size_t)(found - slots_.data());
  for (size_t next = Next(hole); slots_[next].hash != 0; next = Next(next)) {
    size_t home = Home(slots_[next].hash);
    bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (between) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Slot{};
  --used_;
  if (unused_ > 4096 && unused_ * 2 > chars_.size()) Compact();
}

// Copies the characters still in use into a new buffer.
void NameTable::Compact() {
  std::string kept;
  kept.reserve(chars_.size() - unused_);
  for (Slot& s : slots_) {
    if (s.hash == 0) continue;
    uint32_t at = (uint32_t)kept.size();
    kept.append(chars_, s.at, CharsOf(s));
    s.at = at;
  }
  chars_ = std::move(kept);
  unused_ = 0;
}

bool NameTable::OnlySpelling(const std::string& key, Spelling& out) const {
  const Slot* only = nullptr;
  bool several = Each(key, HashOf(key), [&](const Slot& s) {
    if (only) return true;
    only = &s;
    return false;
  });
  if (several || !only) return false;
  out.host = HostOf(*only);
  out.type = only->type;
  return true;
}

std::vector<NameTable::Spelling> NameTable::All(const std::string& key) const {
  std::vector<Spelling> all;
  Each(key, HashOf(key), [&](const Slot& s) {
    all.push_back(Spelling{HostOf(s), s.type});
    return false;
  });
  std::sort(all.begin(), all.end(), [](const Spelling& a, const Spelling& b) { return a.host < b.host; });
  return all;
}

}  // namespace w16::dos
