// The names of one host directory, for finding a name regardless of case:
// each upper-case ANSI name with its host spellings, and each spelling with
// the type the index knows of it.
//
// A flat table: one small slot per host spelling, open addressing with
// linear probing. A name of up to 14 characters (every 8.3 name) is kept in
// its slot, and so is a spelling that is that name or its lower case; other
// characters are kept one after another in a single buffer. A lookup of an
// 8.3 name thus reads one slot, where a node-based map would chase a
// bucket, a node and a tree; and a table of many thousands of names is
// freed without visiting each name. The spellings of one name lie in the
// same run of slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace w16::dos {

class NameTable {
 public:
  struct Spelling {
    std::string host;
    unsigned char type;  // DT_REG, DT_DIR or DT_UNKNOWN
  };

  NameTable() = default;
  NameTable(NameTable&&) noexcept = default;
  NameTable& operator=(NameTable&&) noexcept = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // Adds `host` under `key` with `type`, or gives a spelling it has the
  // type. With `keepKnownType`, DT_UNKNOWN leaves a known type as it is.
  void Set(const std::string& key, const std::string& host, unsigned char type, bool keepKnownType = false);
  // Removes the spelling `host` of `key`; a name left without spellings is
  // gone.
  void Erase(const std::string& key, const std::string& host);
  // The one spelling of `key` into `out`: false when it has none or
  // several.
  bool OnlySpelling(const std::string& key, Spelling& out) const;
  // The spellings of `key`, in byte order of the host names.
  std::vector<Spelling> All(const std::string& key) const;
  size_t Size() const { return used_; }

 private:
  static constexpr size_t kInline = 14;
  // How a slot keeps its host spelling.
  enum Form : unsigned char { InChars, AsKey, AsLowerKey };
  struct Slot {
    uint64_t hash;  // 0: empty
    uint32_t at;    // in chars_: the key's characters unless inline, then the host's unless derived
    uint16_t keyLength, hostLength;
    unsigned char type;
    Form form;
    char key[kInline];  // the key, when it fits
  };

  static uint64_t HashOf(const std::string& key);
  size_t Home(uint64_t hash) const { return (size_t)(hash >> shift_); }
  size_t Next(size_t at) const { return (at + 1) & (slots_.size() - 1); }
  static bool KeyInline(const Slot& s) { return s.keyLength <= kInline; }
  // The characters of the slot in chars_.
  static size_t CharsOf(const Slot& s) {
    return (KeyInline(s) ? 0 : s.keyLength) + (s.form == InChars ? s.hostLength : 0);
  }
  std::string_view KeyOf(const Slot& s) const {
    return KeyInline(s) ? std::string_view(s.key, s.keyLength) : std::string_view(chars_.data() + s.at, s.keyLength);
  }
  std::string HostOf(const Slot& s) const;
  bool HostIs(const Slot& s, const std::string& host) const;
  // Calls `f(slot)` for every spelling of `key` until it returns true.
  template <typename F>
  bool Each(const std::string& key, uint64_t hash, F f) const;
  Slot* SlotOf(const std::string& key, uint64_t hash, const std::string& host);
  void Grow();
  void Place(const Slot& slot);
  void Compact();

  std::vector<Slot> slots_;  // a power of two of them, or none
  std::string chars_;        // the names' characters
  size_t unused_ = 0;        // characters of removed spellings in chars_
  size_t used_ = 0;
  unsigned shift_ = 64;  // Home is the hash's top bits
};

}  // namespace w16::dos
