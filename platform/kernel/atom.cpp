// Atom tables: the global one (shared by every program of the context, as
// DDE uses it) and the program's local one. String atoms are counted
// references to a name; integer atoms are their own value.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "base/ansi.h"
#include "base/context.h"

namespace {

constexpr WORD kFirstStringAtom = 0xC000;
constexpr size_t kMaxName = 255;

// What a name given to Add/Find stands for.
struct AtomName {
  bool valid = false;
  WORD integer = 0;  // non-zero for an integer atom
  std::string text;  // the name otherwise
};

// Sorts a name into integer atom, string atom or invalid. The pointer test must come first,
// because an integer atom passed as a pointer has no text to read. An empty name or one over
// kMaxName stays invalid.
AtomName ParseName(LPCSTR s) {
  AtomName n;
  if (IS_INTRESOURCE(s)) {
    n.integer = WORD(reinterpret_cast<uintptr_t>(s));
    n.valid = n.integer != 0 && n.integer < MAXINTATOM;
    return n;
  }
  size_t len = std::strlen(s);
  if (len == 0 || len > kMaxName) return n;
  // Only "#" followed by nothing but digits is a number: "#12" is integer atom 12, while "#12a" is
  // an ordinary string name.
  if (s[0] == '#' && len > 1 && std::strspn(s + 1, "0123456789") == len - 1) {
    // At most six digits are converted, which keeps the value small; anything longer counts as 0
    // and is therefore invalid, even "#0000012".
    unsigned long v = len <= 7 ? std::strtoul(s + 1, nullptr, 10) : 0;
    n.integer = WORD(v < MAXINTATOM ? v : 0);
    n.valid = n.integer != 0;
    return n;
  }
  n.text.assign(s, len);
  n.valid = true;
  return n;
}

// The look-up form of a name. Add, Find and Delete must all go through it, or names differing only
// in case would become separate atoms.
std::string Key(const std::string& name) {
  std::string k = name;
  for (char& c : k) c = w16::AnsiUpperChar(c);
  return k;
}

class AtomTable {
 public:
  // Adding "Abc" and then "ABC" gives the same atom with two references, and GetName still returns
  // "Abc". Integer atoms are returned as they are and never stored.
  ATOM Add(LPCSTR s) {
    AtomName n = ParseName(s);
    if (!n.valid) return 0;
    if (n.integer) return n.integer;
    std::string key = Key(n.text);
    auto it = byKey_.find(key);
    if (it != byKey_.end()) {
      ++entries_[it->second].refs;
      return it->second;
    }
    ATOM a = NewAtom();
    if (!a) return 0;
    entries_[a] = Entry{n.text, 1};
    byKey_[key] = a;
    return a;
  }
  ATOM Find(LPCSTR s) const {
    AtomName n = ParseName(s);
    if (!n.valid) return 0;
    if (n.integer) return n.integer;
    auto it = byKey_.find(Key(n.text));
    return it == byKey_.end() ? 0 : it->second;
  }
  // Returns 0 on success and the atom itself when it is not in the table. Integer atoms hold no
  // references, so for them there is nothing to do.
  ATOM Delete(ATOM a) {
    if (a < kFirstStringAtom) return 0;
    auto it = entries_.find(a);
    if (it == entries_.end()) return a;
    if (--it->second.refs == 0) {
      // The name is read from the entry, so the key has to go before the entry is erased.
      byKey_.erase(Key(it->second.name));
      entries_.erase(it);
    }
    return 0;
  }
  // An integer atom is given back in text form, 12 as "#12". A name that does not fit is cut to
  // size - 1 characters, and the result counts what was copied.
  UINT GetName(ATOM a, LPSTR buf, int size) const {
    if (!buf || size <= 0 || a == 0) return 0;
    std::string name;
    if (a < kFirstStringAtom) {
      name = "#" + std::to_string(a);
    } else {
      auto it = entries_.find(a);
      if (it == entries_.end()) {
        buf[0] = 0;
        return 0;
      }
      name = it->second.name;
    }
    size_t n = name.size() < size_t(size - 1) ? name.size() : size_t(size - 1);
    std::memcpy(buf, name.data(), n);
    buf[n] = 0;
    return UINT(n);
  }

 private:
  struct Entry {
    std::string name;  // as first added
    unsigned refs;
  };
  // Walks 0xC000 to 0xFFFF in a circle from the last atom given out, so a freed value is not
  // reused at once. The 0x4000 tries cover that range exactly once; 0 means every value is taken.
  ATOM NewAtom() {
    for (unsigned tries = 0; tries < 0x4000; ++tries) {
      next_ = ATOM(next_ < kFirstStringAtom || next_ == 0xFFFF ? kFirstStringAtom : next_ + 1);
      if (!entries_.count(next_)) return next_;
    }
    return 0;
  }
  std::unordered_map<ATOM, Entry> entries_;
  std::unordered_map<std::string, ATOM> byKey_;  // upper-cased name -> atom
  ATOM next_ = 0;
};

struct AtomState {
  AtomTable global;
  AtomTable local;
};

AtomState& Atoms() { return w16::State<AtomState>(); }

}  // namespace

ATOM WINAPI GlobalAddAtom(LPCSTR s) { return s ? Atoms().global.Add(s) : 0; }
ATOM WINAPI GlobalFindAtom(LPCSTR s) { return s ? Atoms().global.Find(s) : 0; }
ATOM WINAPI GlobalDeleteAtom(ATOM a) { return Atoms().global.Delete(a); }
UINT WINAPI GlobalGetAtomName(ATOM a, LPSTR buf, int size) { return Atoms().global.GetName(a, buf, size); }

// The local table grows as needed; the requested size is only a hint.
BOOL WINAPI InitAtomTable(int) { return TRUE; }
ATOM WINAPI AddAtom(LPCSTR s) { return s ? Atoms().local.Add(s) : 0; }
ATOM WINAPI FindAtom(LPCSTR s) { return s ? Atoms().local.Find(s) : 0; }
ATOM WINAPI DeleteAtom(ATOM a) { return Atoms().local.Delete(a); }
UINT WINAPI GetAtomName(ATOM a, LPSTR buf, int size) { return Atoms().local.GetName(a, buf, size); }
