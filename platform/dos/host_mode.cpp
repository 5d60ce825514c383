// _dos_copyhostmode: the host permission bits of one open file given to
// another.
#include "win16/hostmode.h"

#include <dos.h>

#include "dos_state.h"

using namespace w16::dos;

namespace {

DosState::Handle* HandleOf(int h) {
  DosState& st = Dos();
  int i = h - DosState::kFirstHandle;
  if (i < 0 || (size_t)i >= st.handles.size()) return nullptr;
  return st.handles[(size_t)i].get();
}

}  // namespace

unsigned _dos_copyhostmode(int hSource, int hTarget) {
  DosState::Handle* from = HandleOf(hSource);
  DosState::Handle* to = HandleOf(hTarget);
  if (!from || !to) return (unsigned)Fail(DOSERR_INVALIDHANDLE);
  unsigned mode = 0;
  if (from->file->HostMode(mode)) to->file->SetHostMode(mode);
  return 0;
}
