// LZ expansion over the DOS file handles. Each compressed file open through
// LZInit gets a slot; its decoder state and buffers live in a global memory
// block, as they did on Windows, so an exhausted memory shows up as
// LZERROR_GLOBALLOC.
#include <lzexpand.h>
#include <windows.h>

#include <cstring>
#include <new>
#include <type_traits>

#include "base/context.h"
#include "lzexpand/szdd.h"

namespace {

using namespace w16;

struct LzFile {
  HFILE dos;
  szdd::Header header;
  szdd::Decoder decoder;
  uint32_t produced;  // expanded bytes the decoder has given so far
  uint32_t position;  // the reader's position in the expanded data
  bool inputEnd;      // the file has no more bytes
  unsigned inAt, inLen;
  uint8_t in[4096];
};
// The block is given back without running a destructor (also when the
// context ends and the memory services free it).
static_assert(std::is_trivially_destructible_v<LzFile>);

struct Slot {
  HGLOBAL mem = 0;
  LzFile* file = nullptr;
};

struct LzState {
  Slot slots[MAX_LZFILES];
};

LzFile* Find(HFILE hf) {
  if (hf < LZ_TABLE_BIAS || hf >= LZ_TABLE_BIAS + MAX_LZFILES) return nullptr;
  return State<LzState>().slots[hf - LZ_TABLE_BIAS].file;
}

bool IsLzHandle(HFILE hf) { return hf >= LZ_TABLE_BIAS && hf < LZ_TABLE_BIAS + MAX_LZFILES; }

void Release(HFILE hf) {
  Slot& s = State<LzState>().slots[hf - LZ_TABLE_BIAS];
  GlobalUnlock(s.mem);
  GlobalFree(s.mem);
  s = Slot{};
}

// Puts the decoder back at the start of the compressed data.
bool Rewind(LzFile& f) {
  if (_llseek(f.dos, (LONG)szdd::kHeaderSize, 0) != (LONG)szdd::kHeaderSize) return false;
  f.decoder.Reset();
  f.produced = 0;
  f.inputEnd = false;
  f.inAt = f.inLen = 0;
  return true;
}

// Expands up to n bytes into out (nullptr: only move on). Returns the bytes
// produced, or LZERROR_READ when the file cannot be read or ends before the
// header's length.
long Produce(LzFile& f, uint8_t* out, uint32_t n) {
  uint8_t scratch[1024];
  uint32_t done = 0;
  while (done < n) {
    uint32_t want = n - done;
    uint8_t* dst = out ? out + done : scratch;
    if (!out && want > sizeof scratch) want = sizeof scratch;
    size_t used = 0;
    size_t made = f.decoder.Decode(f.in + f.inAt, f.inLen - f.inAt, &used, dst, want);
    f.inAt += (unsigned)used;
    f.produced += (uint32_t)made;
    done += (uint32_t)made;
    if (made || used) continue;
    // The decoder needs more input (a pair still being copied is finished
    // before this point, so the file's end here means a cut stream).
    if (f.inputEnd) return LZERROR_READ;
    UINT got = _lread(f.dos, f.in, sizeof f.in);
    if (got == (UINT)HFILE_ERROR) return LZERROR_READ;
    f.inAt = 0;
    f.inLen = got;
    if (got == 0) f.inputEnd = true;
  }
  return (long)done;
}

}  // namespace

HFILE WINAPI LZInit(HFILE hfSrc) {
  if (IsLzHandle(hfSrc)) return LZERROR_BADINHANDLE;
  if (_llseek(hfSrc, 0, 0) != 0) return LZERROR_BADINHANDLE;
  uint8_t head[szdd::kHeaderSize];
  UINT got = _lread(hfSrc, head, sizeof head);
  if (got == (UINT)HFILE_ERROR) return LZERROR_READ;
  szdd::Header header;
  switch (szdd::ParseHeader(head, got, &header)) {
    case szdd::HeaderKind::kPlain:
      if (_llseek(hfSrc, 0, 0) != 0) return LZERROR_READ;
      return hfSrc;
    case szdd::HeaderKind::kTruncated: return LZERROR_READ;
    case szdd::HeaderKind::kUnknownMode: return LZERROR_UNKNOWNALG;
    case szdd::HeaderKind::kCompressed: break;
  }
  LzState& st = State<LzState>();
  int index = -1;
  for (int i = 0; i < MAX_LZFILES && index < 0; ++i)
    if (!st.slots[i].file) index = i;
  if (index < 0) return LZERROR_GLOBALLOC;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof(LzFile));
  if (!mem) return LZERROR_GLOBALLOC;
  void* p = GlobalLock(mem);
  if (!p) {
    GlobalFree(mem);
    return LZERROR_GLOBLOCK;
  }
  LzFile* f = new (p) LzFile();
  f->dos = hfSrc;
  f->header = header;
  f->produced = f->position = 0;
  f->inputEnd = false;
  f->inAt = f->inLen = 0;
  st.slots[index] = Slot{mem, f};
  return (HFILE)(LZ_TABLE_BIAS + index);
}

HFILE WINAPI LZOpenFile(LPCSTR lpszFile, OFSTRUCT* lpOf, UINT style) {
  HFILE hf = OpenFile(lpszFile, lpOf, style);
  if (hf == HFILE_ERROR) return LZERROR_BADINHANDLE;
  if (style & (OF_WRITE | OF_READWRITE | OF_CREATE | OF_DELETE | OF_EXIST | OF_PARSE)) return hf;
  HFILE lz = LZInit(hf);
  if (lz < 0) _lclose(hf);
  return lz;
}

int WINAPI LZRead(HFILE hf, void* lpvBuf, int cb) {
  if (!IsLzHandle(hf)) {
    if (cb < 0) return LZERROR_BADVALUE;
    UINT got = _lread(hf, lpvBuf, (UINT)(cb > 0xFFFE ? 0xFFFE : cb));
    return got == (UINT)HFILE_ERROR ? LZERROR_BADINHANDLE : (int)got;
  }
  LzFile* f = Find(hf);
  if (!f) return LZERROR_BADINHANDLE;
  if (cb < 0 || (cb > 0 && !lpvBuf)) return LZERROR_BADVALUE;
  // A seek backwards restarts the expansion; one forwards skips ahead.
  if (f->position < f->produced && !Rewind(*f)) return LZERROR_READ;
  if (f->position > f->produced) {
    long r = Produce(*f, nullptr, f->position - f->produced);
    if (r < 0) return (int)r;
  }
  uint32_t left = f->header.length - f->position;
  uint32_t n = (uint32_t)cb < left ? (uint32_t)cb : left;
  long r = Produce(*f, static_cast<uint8_t*>(lpvBuf), n);
  if (r < 0) return (int)r;
  f->position += (uint32_t)r;
  return (int)r;
}

LONG WINAPI LZSeek(HFILE hf, LONG lOffset, int nOrigin) {
  if (!IsLzHandle(hf)) return _llseek(hf, lOffset, nOrigin);
  LzFile* f = Find(hf);
  if (!f) return LZERROR_BADINHANDLE;
  int64_t base;
  switch (nOrigin) {
    case 0: base = 0; break;
    case 1: base = f->position; break;
    case 2: base = f->header.length; break;
    default: return LZERROR_BADVALUE;
  }
  int64_t to = base + lOffset;
  // The position must stay inside the expanded data (and fit the result).
  if (to < 0 || to > (int64_t)f->header.length || to > 0x7FFFFFFF) return LZERROR_BADVALUE;
  f->position = (uint32_t)to;
  return (LONG)to;
}

void WINAPI LZClose(HFILE hf) {
  if (!IsLzHandle(hf)) {
    _lclose(hf);
    return;
  }
  LzFile* f = Find(hf);
  if (!f) return;
  _lclose(f->dos);
  Release(hf);
}

LONG WINAPI LZCopy(HFILE hfSource, HFILE hfDest) {
  // A DOS handle gets a temporary LZ handle that leaves the file open.
  HFILE src = hfSource;
  bool temporary = false;
  if (!IsLzHandle(hfSource)) {
    src = LZInit(hfSource);
    if (src < 0) return src;
    temporary = src != hfSource;
  } else if (!Find(hfSource)) {
    return LZERROR_BADINHANDLE;
  }
  static constexpr int kChunk = 0x4000;
  uint8_t buf[kChunk];
  LONG total = 0;
  LONG result = 0;
  for (;;) {
    int got = LZRead(src, buf, kChunk);
    if (got < 0) {
      result = got;
      break;
    }
    if (got == 0) break;
    UINT put = _lwrite(hfDest, buf, (UINT)got);
    if (put == (UINT)HFILE_ERROR) {
      result = LZERROR_BADOUTHANDLE;
      break;
    }
    if (put != (UINT)got) {
      result = LZERROR_WRITE;
      break;
    }
    total += got;
  }
  if (temporary) Release(src);
  return result < 0 ? result : total;
}

LONG WINAPI CopyLZFile(HFILE hfSource, HFILE hfDest) { return LZCopy(hfSource, hfDest); }

int WINAPI GetExpandedName(LPCSTR lpszSource, LPSTR lpszBuffer) {
  if (!lpszSource || !lpszBuffer) return LZERROR_BADVALUE;
  OFSTRUCT of;
  HFILE hf = OpenFile(lpszSource, &of, OF_READ);
  if (hf == HFILE_ERROR) return LZERROR_BADINHANDLE;
  uint8_t head[szdd::kHeaderSize];
  UINT got = _lread(hf, head, sizeof head);
  _lclose(hf);
  if (got == (UINT)HFILE_ERROR) return LZERROR_READ;
  szdd::Header header;
  szdd::HeaderKind kind = szdd::ParseHeader(head, got, &header);
  if (kind == szdd::HeaderKind::kTruncated) return LZERROR_READ;
  if (kind == szdd::HeaderKind::kUnknownMode) return LZERROR_UNKNOWNALG;
  size_t len = std::strlen(lpszSource);
  std::memmove(lpszBuffer, lpszSource, len + 1);
  if (kind == szdd::HeaderKind::kCompressed && len > 0 && lpszBuffer[len - 1] == '_' && header.lastChar) {
    // The recorded character follows the name's case: a name written in
    // lower case gets a lower-case letter back.
    bool lower = false, upper = false;
    for (size_t i = 0; i + 1 < len; ++i) {
      unsigned char c = (unsigned char)lpszBuffer[i];
      lower = lower || (c >= 'a' && c <= 'z');
      upper = upper || (c >= 'A' && c <= 'Z');
    }
    char c = (char)header.lastChar;
    if (lower && !upper && c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    lpszBuffer[len - 1] = c;
  }
  return TRUE;
}
