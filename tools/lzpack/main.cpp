// lzpack compress IN OUT: writes IN to OUT in the SZDD format, recording the
//                         last character of IN's name in the header.
// lzpack expand IN OUT:   expands a compressed IN into OUT; a file without
//                         the SZDD header is copied unchanged.
// Exit status 0, or 1 after a one-line message on standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Compresses IN into OUT a piece at a time, so that memory does not grow
// with the file. The header records the bytes actually read (an input
// whose size is not known beforehand, such as a pipe, gets its length
// written once it has been read).
bool CompressPath(const char* in, const char* out, std::string& error) {
  int src = ::open(in, O_RDONLY | O_CLOEXEC);
  if (src < 0) {
    error = std::string("cannot open ") + in + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  uint64_t size = ::fstat(src, &st) == 0 && S_ISREG(st.st_mode) ? (uint64_t)st.st_size : 0;
  if (size > 0xFFFFFFFFu) {
    ::close(src);
    error = std::string(in) + ": too large to compress (4 GiB at most)";
    return false;
  }
  int dst = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (dst < 0) {
    error = std::string("cannot create ") + out + ": " + std::strerror(errno);
    ::close(src);
    return false;
  }
  int64_t got = w16::szdd::CompressFile(src, dst, LastNameChar(in), (uint32_t)size);
  int err = errno;
  ::close(src);
  bool ok = got >= 0;
  if (ok && (uint64_t)got > 0xFFFFFFFFu) {
    ok = false;
    error = std::string(in) + ": too large to compress (4 GiB at most)";
  } else if (ok && (uint64_t)got != size) {
    uint8_t header[w16::szdd::kHeaderSize];
    w16::szdd::WriteHeader(header, LastNameChar(in), (uint32_t)got);
    ok = ::pwrite(dst, header, sizeof header, 0) == (ssize_t)sizeof header;
    err = errno;
  }
  if (::close(dst) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    if (error.empty()) error = std::string("cannot compress ") + in + " into " + out + ": " + std::strerror(err);
    std::remove(out);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "compress") != 0 && std::strcmp(argv[1], "expand") != 0))
    return Fail("usage: lzpack compress|expand IN OUT");
  const bool compress = argv[1][0] == 'c';
  const char* in = argv[2];
  const char* out = argv[3];
  std::string error;
  if (compress) return CompressPath(in, out, error) ? 0 : Fail(error);
  std::vector<uint8_t> data, result;
  if (!ReadAll(in, data, error)) return Fail(error);
  switch (w16::szdd::Expand(data.data(), data.size(), result)) {
    case w16::szdd::ExpandResult::kExpanded:
    case w16::szdd::ExpandResult::kPlain: break;
    case w16::szdd::ExpandResult::kUnknownMode: return Fail(std::string(in) + ": unknown compression mode");
    case w16::szdd::ExpandResult::kDamaged: return Fail(std::string(in) + ": damaged or truncated compressed file");
  }
  if (!WriteAll(out, result, error)) return Fail(error);
  return 0;
}
