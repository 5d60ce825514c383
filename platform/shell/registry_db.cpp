/*
 * Keeps a tree of named keys, finds, adds and removes keys by path, and converts the tree to and
 * from text. FormatDatabase walks depth first, so a parent's line comes before those of its
 * sub-keys, and ParseDatabase rebuilds the tree from such lines. Names are escaped on the way out
 * and unescaped on the way in, after the path is split. Each parent owns its sub-keys through
 * unique_ptr, so a RegKey pointer survives new siblings but not the removal of its key or a key
 * above it.
 */
#include "registry_db.h"

#include <unordered_map>

#include "base/profile_text.h"

namespace w16::shell {

namespace {

const char kHex[] = "0123456789ABCDEF";

// "^" is escaped too, or a literal "^41" would come back as "A". "=" and "\" matter only in names:
// "a=b" is written as "a^3Db".
bool MustEscape(unsigned char c, bool inName) {
  return c < 0x20 || c == 0x7F || c == '^' || (inName && (c == '=' || c == '\\'));
}

void AppendEscaped(std::string& out, std::string_view s, bool inName) {
  for (unsigned char c : s) {
    if (MustEscape(c, inName)) {
      out += '^';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += (char)c;
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "^" without two hexadecimal digits after it stands for itself.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "^4" is kept as it stands.
    if (s[i] == '^' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      char c = (char)(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
      if (c != '\0') out += c;  // a NUL could never have come from a text
    } else {
      out += s[i];
    }
  }
  return out;
}

// False as soon as the text passes `limit`.
bool FormatKey(std::string& out, const RegKey& key, const std::string& path, size_t limit) {
  // Writes only what lies below `key`; the root's own value is left to FormatDatabase. The path
  // handed down is already escaped and must not be escaped again.
  for (const auto& sub : key.subKeys) {
    if (out.size() > limit) return false;
    std::string subPath = path;
    subPath += '\\';
    AppendEscaped(subPath, sub->name, true);
    out += subPath;
    out += " = ";
    AppendEscaped(out, sub->value, false);
    out += "\r\n";
    if (!FormatKey(out, *sub, subPath, limit)) return false;
  }
  return out.size() <= limit;
}

}  // namespace

std::vector<std::string> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    // The end of the path counts as a last separator, so "shell\\open\" gives "shell" and "open".
    if (i == path.size() || path[i] == '\\') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// An empty path yields `from` itself.
RegKey* FindKey(RegKey& from, const std::vector<std::string>& path) {
  RegKey* key = &from;
  for (const auto& part : path) {
    RegKey* next = nullptr;
    for (const auto& sub : key->subKeys)
      if (profile::NamesEqual(sub->name, part)) {
        next = sub.get();
        break;
      }
    if (!next) return nullptr;
    key = next;
  }
  return key;
}

// An existing level keeps the spelling it was created with. The depth is not checked here; callers
// compare the path with kMaxKeyDepth first.
RegKey& CreateKey(RegKey& from, const std::vector<std::string>& path) {
  RegKey* key = &from;
  for (const auto& part : path) {
    RegKey* next = FindKey(*key, {part});
    if (!next) {
      key->subKeys.push_back(std::make_unique<RegKey>());
      next = key->subKeys.back().get();
      next->name = part;
    }
    key = next;
  }
  return *key;
}

bool RemoveKey(RegKey& from, const std::vector<std::string>& path) {
  if (path.empty()) return false;
  // The search stops at the parent because erasing needs the position in its list; the erased
  // unique_ptr takes the whole subtree with it.
  RegKey* parent = FindKey(from, std::vector<std::string>(path.begin(), path.end() - 1));
  if (!parent) return false;
  for (auto it = parent->subKeys.begin(); it != parent->subKeys.end(); ++it) {
    if (profile::NamesEqual((*it)->name, path.back())) {
      parent->subKeys.erase(it);
      return true;
    }
  }
  return false;
}

std::string FormatDatabase(const RegKey& root, size_t limit) {
  // The heading keeps a successful result from being empty, so "" can stand for failure. It counts
  // towards `limit`.
  std::string out = "; Registration database: one line per key, KEY = VALUE\r\n";
  if (!root.value.empty()) {
    out += "\\ = ";
    AppendEscaped(out, root.value, false);
    out += "\r\n";
  }
  if (!FormatKey(out, root, "", limit)) return "";
  return out;
}

void ParseDatabase(std::string_view text, RegKey& root) {
  root.value.clear();
  root.subKeys.clear();
  // The keys read so far, each under its parent's address and its folded
  // name: the map holds every name once, whatever the depth.
  std::unordered_map<std::string, RegKey*> read;
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos < text.size()) {
    // CR LF ends the line at CR and leaves an empty line before LF, which is skipped, so CR, LF
    // and CR LF all work.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Names and values are zero-terminated texts: a NUL ends the line's text.
    if (size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    size_t eq = line.find('=');
    if (line.empty() || line[0] != '\\' || eq == std::string_view::npos) continue;
    std::string_view keyPart = line.substr(0, eq), valuePart = line.substr(eq + 1);
    // Just one blank goes on each side: a value " x" is written after "= " and gets its own blank
    // back.
    if (!keyPart.empty() && keyPart.back() == ' ') keyPart.remove_suffix(1);
    if (!valuePart.empty() && valuePart.front() == ' ') valuePart.remove_prefix(1);
    names.clear();
    // Splitting comes before unescaping, so a "^5C" inside a name does not become a separator.
    for (const auto& part : SplitKeyPath(keyPart))
      if (std::string name = Unescape(part); !name.empty()) names.push_back(std::move(name));
    if (names.size() > kMaxKeyDepth) continue;
    // Each key is found through the map of the keys read so far, so a
    // database of many sibling keys reads in linear time.
    RegKey* key = &root;
    for (auto& name : names) {
      // The address has a fixed length, so address and name cannot run into each other. It stays
      // valid as an id because keys are not removed while reading.
      std::string id(reinterpret_cast<const char*>(&key), sizeof key);
      id += profile::FoldedName(name);
      RegKey*& known = read[id];
      if (!known) {
        key->subKeys.push_back(std::make_unique<RegKey>());
        known = key->subKeys.back().get();
        known->name = std::move(name);
      }
      key = known;
    }
    // When a key is named twice, the later line wins. A parent made only for its sub-key keeps an
    // empty value.
    key->value = Unescape(valuePart);
  }
}

}  // namespace w16::shell
