// lzpack compress IN OUT: writes IN to OUT in the SZDD format, recording the
//                         last character of IN's name in the header.
// lzpack expand IN OUT:   expands a compressed IN into OUT; a file without
//                         the SZDD header is copied unchanged.
// Exit status 0, or 1 after a one-line message on standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lzexpand/szdd.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "lzpack: %s\n", message.c_str());
  return 1;
}

bool ReadAll(const char* path, std::vector<uint8_t>& data, std::string& error) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    error = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return false;
  }
  data.clear();
  uint8_t buf[1 << 16];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + got);
  bool ok = !std::ferror(f);
  int err = errno;
  std::fclose(f);
  if (!ok) error = std::string("cannot read ") + path + ": " + std::strerror(err);
  return ok;
}

bool WriteAll(const char* path, const std::vector<uint8_t>& data, std::string& error) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    error = std::string("cannot create ") + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  int err = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::remove(path);
    error = std::string("cannot write ") + path + ": " + std::strerror(err);
  }
  return ok;
}

// The last character of the file name part of a host path.
uint8_t LastNameChar(const char* path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p.empty() ? 0 : (uint8_t)p.back();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "compress") != 0 && std::strcmp(argv[1], "expand") != 0))
    return Fail("usage: lzpack compress|expand IN OUT");
  const bool compress = argv[1][0] == 'c';
  const char* in = argv[2];
  const char* out = argv[3];
  std::string error;
  std::vector<uint8_t> data, result;
  if (!ReadAll(in, data, error)) return Fail(error);
  if (compress) {
    if (!w16::szdd::Compress(data.data(), data.size(), LastNameChar(in), result))
      return Fail(std::string(in) + ": too large to compress (4 GiB at most)");
  } else {
    switch (w16::szdd::Expand(data.data(), data.size(), result)) {
      case w16::szdd::ExpandResult::kExpanded:
      case w16::szdd::ExpandResult::kPlain:
        break;
      case w16::szdd::ExpandResult::kUnknownMode:
        return Fail(std::string(in) + ": unknown compression mode");
      case w16::szdd::ExpandResult::kDamaged:
        return Fail(std::string(in) + ": damaged or truncated compressed file");
    }
  }
  if (!WriteAll(out, result, error)) return Fail(error);
  return 0;
}
