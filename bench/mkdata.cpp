// bench_mkdata OUT SIZE: writes SIZE bytes of deterministic sample data that
// mixes text and binary, the way a disk of installation files does: prose
// and settings files, program-like code and tables, bitmaps, and a share of
// data that does not compress at all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A small deterministic generator, the same on every machine.
struct Rng {
  uint64_t s;
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return (uint32_t)(s >> 33);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
  // Small numbers much more often than large ones.
  uint32_t Skewed(uint32_t n) { return (uint32_t)(((uint64_t)Below(n) * Below(n)) / n); }
};

std::vector<std::string> Vocabulary(Rng& r) {
  static const char* const common[] = {"the",     "of",      "and",   "to",        "a",      "in",   "is",      "that",
                                       "for",     "it",      "file",  "directory", "copy",   "disk", "program", "setup",
                                       "windows", "install", "newer", "older",     "date",   "time", "size",    "drive",
                                       "path",    "name",    "click", "OK",        "Cancel", "Help", "select",  "from",
                                       "with",    "this",    "be",    "are",       "on",     "not"};
  std::vector<std::string> v(std::begin(common), std::end(common));
  const char* letters = "etaoinshrdlcumwfgypbvkjxqz";
  while (v.size() < 600) {
    std::string w;
    unsigned len = 2 + r.Skewed(10);
    for (unsigned i = 0; i < len; ++i) w += letters[r.Skewed(26)];
    v.push_back(w);
  }
  return v;
}

void Prose(Rng& r, const std::vector<std::string>& vocab, std::string& out, size_t n) {
  size_t end = out.size() + n, col = 0;
  bool start = true;
  while (out.size() < end) {
    std::string w = vocab[r.Skewed((uint32_t)vocab.size())];
    if (start && w[0] >= 'a' && w[0] <= 'z') w[0] = (char)(w[0] - 32);
    start = false;
    out += w;
    col += w.size() + 1;
    if (r.Below(12) == 0) {
      out += ". ";
      start = true;
    } else if (r.Below(15) == 0) {
      out += ", ";
    } else {
      out += ' ';
    }
    if (col > 70) {
      out += "\r\n";
      col = 0;
      if (r.Below(8) == 0) out += "\r\n";
    }
  }
  out.resize(end);
}

void Settings(Rng& r, const std::vector<std::string>& vocab, std::string& out, size_t n) {
  size_t end = out.size() + n;
  char line[160];
  while (out.size() < end) {
    if (r.Below(10) == 0) {
      std::snprintf(line, sizeof line, "\r\n[%s]\r\n", vocab[r.Below(80)].c_str());
    } else {
      std::snprintf(line, sizeof line, "%s%u=C:\\%s\\%s.%s,%u\r\n", vocab[r.Skewed(100)].c_str(), r.Below(20),
                    vocab[r.Below(40)].c_str(), vocab[r.Below(200)].c_str(), r.Below(2) ? "DLL" : "EXE",
                    r.Below(65536));
    }
    out += line;
  }
  out.resize(end);
}

void Code(Rng& r, std::string& out, size_t n) {
  // Instruction-like byte strings: a few dozen frequent opcodes with
  // operands, and recurring call sequences.
  static const uint8_t seq[][6] = {{0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x08},
                                   {0x8B, 0xE5, 0x5D, 0xCA, 0x04, 0x00},
                                   {0x9A, 0xFF, 0xFF, 0x00, 0x00, 0x50},
                                   {0x8B, 0x46, 0x06, 0x8B, 0x56, 0x08}};
  size_t end = out.size() + n;
  while (out.size() < end) {
    uint32_t k = r.Below(10);
    if (k < 3) {
      out.append((const char*)seq[r.Below(4)], 6);
    } else {
      out += (char)(0x40 + r.Skewed(120));
      if (k < 7) out += (char)r.Skewed(256);
      if (k < 5) out += (char)(r.Below(4) == 0 ? r.Below(256) : 0);
    }
  }
  out.resize(end);
}

void Tables(Rng& r, std::string& out, size_t n) {
  // Relocation-like records: rising offsets, a type byte, small numbers.
  size_t end = out.size() + n;
  uint32_t off = r.Below(4096);
  while (out.size() < end) {
    off += 1 + r.Skewed(64);
    uint8_t rec[8] = {
        (uint8_t)off, (uint8_t)(off >> 8), (uint8_t)r.Below(4), 0, (uint8_t)r.Skewed(32), 0, (uint8_t)r.Skewed(256), 0};
    out.append((const char*)rec, 8);
  }
  out.resize(end);
}

void Bitmap(Rng& r, std::string& out, size_t n) {
  // Rows of a 16-colour picture: runs of a colour, rows much like the last.
  size_t end = out.size() + n;
  std::string row(160, '\0');
  for (auto& c : row) c = (char)(r.Below(3) ? 0xFF : 0x77);
  while (out.size() < end) {
    for (int i = 0; i < 6; ++i) {
      size_t at = r.Below(160), len = 1 + r.Below(12);
      uint8_t colour = (uint8_t)(r.Below(16) * 0x11);
      for (size_t j = at; j < at + len && j < row.size(); ++j) row[j] = (char)colour;
    }
    out += row;
  }
  out.resize(end);
}

void Noise(Rng& r, std::string& out, size_t n) {
  for (size_t i = 0; i < n; ++i) out += (char)r.Next();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_mkdata OUT SIZE\n");
    return 1;
  }
  const size_t size = std::strtoull(argv[2], nullptr, 10);
  Rng r{20240917};
  auto vocab = Vocabulary(r);
  std::string out;
  out.reserve(size + 65536);
  while (out.size() < size) {
    // Pieces of 4..68 KiB; half text, half binary of which a fifth is noise.
    size_t piece = 4096 + r.Below(65536);
    switch (r.Below(10)) {
      case 0:
      case 1:
      case 2: Prose(r, vocab, out, piece); break;
      case 3:
      case 4: Settings(r, vocab, out, piece); break;
      case 5:
      case 6: Code(r, out, piece); break;
      case 7: Tables(r, out, piece); break;
      case 8: Bitmap(r, out, piece); break;
      default: Noise(r, out, piece / 2); break;
    }
  }
  out.resize(size);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "bench_mkdata: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
