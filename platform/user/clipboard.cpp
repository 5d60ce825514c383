// The clipboard: formats held as handles, the open/owner/viewer rules, the
// text formats converted into one another, and CF_TEXT shared with the
// host when a driver connects it (user/driver.h).
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/codepage.h"
#include "base/context.h"
#include "user/driver.h"
#include "win16/clipboard.h"

namespace w16::user {

namespace {

// Holds the clipboard as a list of format and handle pairs in one shared state, and exchanges its
// text with the host. Opening pulls newer host text in, and closing after a change pushes the
// program's text out and tells the viewer. Between the two, EmptyClipboard makes the opening
// window the owner and SetClipboardData adds entries. An entry without data is requested from the
// owner when read, and a missing CF_TEXT or CF_OEMTEXT is converted from the other. Data in the
// list is freed here, apart from private formats.
struct Entry {
  UINT format = 0;
  HANDLE data = 0;  // 0: rendered on request by the owner
};

struct ClipboardState {
  HWND openBy = 0;
  bool isOpen = false;
  bool changed = false;  // set since the clipboard was opened
  HWND owner = 0;
  HWND viewer = 0;
  std::vector<Entry> entries;  // in the order they were set
  HostClipboard host;
  std::string lastHostText;  // the host text the clipboard last took or gave (UTF-8)
  // False until the first exchange with the host, so that the first pull takes its text whatever
  // `lastHostText` holds.
  bool hostKnown = false;
};

ClipboardState& CS() { return w16::State<ClipboardState>(); }

bool IsGdiFormat(UINT f) {
  return f == CF_BITMAP || f == CF_PALETTE || f == CF_DSPBITMAP || (f >= CF_GDIOBJFIRST && f <= CF_GDIOBJLAST);
}

// The format decides how a handle is freed: graphics objects with DeleteObject, the rest as global
// memory. An entry still waiting to be rendered has nothing to free.
void FreeData(UINT format, HANDLE h) {
  if (!h) return;
  if (IsGdiFormat(format))
    DeleteObject(h);
  else if (format < CF_PRIVATEFIRST || format > CF_PRIVATELAST)
    GlobalFree(h);
  // Private formats belong to the owner, who frees them on WM_DESTROYCLIPBOARD.
}

Entry* FindEntry(UINT format) {
  for (Entry& e : CS().entries)
    if (e.format == format) return &e;
  return nullptr;
}

// A fresh shareable block holding `text` and its terminator.
HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)text.size() + 1);
  if (!h) return 0;
  char* p = (char*)GlobalLock(h);
  if (!p) {
    GlobalFree(h);
    return 0;
  }
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(h);
  return h;
}

// The text in a block, up to its terminator or its end.
std::string BlockText(HANDLE h) {
  std::string out;
  const char* p = h ? (const char*)GlobalLock(h) : nullptr;
  if (!p) return out;
  size_t size = GlobalSize(h);
  // The search for the terminator stops at the block's size, so a block without one is not read
  // past its end.
  out.assign(p, strnlen(p, size));
  GlobalUnlock(h);
  return out;
}

// UTF-8 with LF ends -> ANSI with CR LF ends; characters code page 1252
// lacks become '?', malformed bytes too.
std::string HostToAnsi(const std::string& utf8) {
  std::string out;
  size_t i = 0, n = utf8.size();
  while (i < n) {
    unsigned char c = (unsigned char)utf8[i];
    unsigned cp = 0;
    // The first byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    bool ok = extra >= 0 && i + (size_t)extra < n;
    if (ok) {
      // The mask keeps the payload bits of the first byte. For C3 A9, C3 & 1F gives 3, and adding
      // the low six bits of A9 gives E9, the letter é.
      cp = extra == 0 ? c : (c & (0x3F >> extra));
      for (int k = 1; k <= extra; ++k) {
        unsigned char d = (unsigned char)utf8[i + (size_t)k];
        if ((d & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (d & 0x3F);
      }
    }
    if (!ok) {
      out += '?';
      // Skips just one byte, so a valid character right after a broken one is still found.
      ++i;
      continue;
    }
    i += (size_t)extra + 1;
    if (cp == '\r') {
      // CR LF counts as one line end, and a lone CR or LF also becomes CR LF, so text that already
      // has CR LF is not doubled.
      if (i < n && utf8[i] == '\n') ++i;
      out += "\r\n";
    } else if (cp == '\n') {
      out += "\r\n";
    } else if (cp == 0) {
      // CF_TEXT ends at its first zero byte, so nothing after one could be read anyway.
      break;
    } else {
      int a = UnicodeToAnsi(cp);
      out += a > 0 ? (char)a : '?';
    }
  }
  return out;
}

// ANSI with CR LF ends -> UTF-8 with LF ends.
std::string AnsiToHost(const std::string& ansi) {
  std::string lf;
  lf.reserve(ansi.size());
  for (size_t i = 0; i < ansi.size(); ++i) {
    // Drops a CR only when LF follows; a lone CR is kept.
    if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') continue;
    lf += ansi[i];
  }
  return AnsiToUtf8(lf);
}

// Takes the host's text when it changed behind the program's back.
void PullFromHost() {
  ClipboardState& s = CS();
  // With no host connected the clipboard works on its own entries alone.
  if (!s.host.get) return;
  std::string text;
  bool has = s.host.get(text);
  if (!has) {
    // Acts only if text was shared before, so entries set while the host held none are left alone.
    if (s.hostKnown && !s.lastHostText.empty()) {
      // The host clipboard was emptied elsewhere: drop the text we shared.
      s.lastHostText.clear();
      for (UINT f : {(UINT)CF_TEXT, (UINT)CF_OEMTEXT}) {
        auto it = std::find_if(s.entries.begin(), s.entries.end(), [f](const Entry& e) { return e.format == f; });
        if (it != s.entries.end()) {
          FreeData(it->format, it->data);
          s.entries.erase(it);
        }
      }
    }
    s.hostKnown = true;
    return;
  }
  // Unchanged host text leaves the entries as they are, including other formats the program set
  // beside its text.
  if (s.hostKnown && text == s.lastHostText) return;
  s.hostKnown = true;
  s.lastHostText = text;
  HGLOBAL h = TextBlock(HostToAnsi(text));
  if (!h) return;
  for (const Entry& e : s.entries)
    if (e.format != CF_TEXT) FreeData(e.format, e.data);
  for (const Entry& e : s.entries)
    if (e.format == CF_TEXT) FreeData(e.format, e.data);
  // New host text makes the older formats stale, so they all go and CF_TEXT is the only entry.
  // With no owner, nobody is asked to render.
  s.entries.clear();
  s.entries.push_back(Entry{CF_TEXT, h});
  s.owner = 0;
}

void PushToHost() {
  ClipboardState& s = CS();
  if (!s.host.set) return;
  Entry* e = FindEntry(CF_TEXT);
  std::string text;
  if (e && e->data) {
    text = AnsiToHost(BlockText(e->data));
  } else if (Entry* o = FindEntry(CF_OEMTEXT); o && o->data) {
    std::string oem = BlockText(o->data);
    // The conversion maps byte to byte, so the output needs the same size as the input.
    std::string ansi(oem.size(), '\0');
    OemToAnsiBuff(oem.data(), ansi.data(), (UINT)oem.size());
    text = AnsiToHost(ansi);
  } else {
    // Without rendered text the host keeps what it has; nothing is rendered just for the host.
    return;
  }
  // Remembered before it is handed over, so that reading the same text back later does not count
  // as a change by the host.
  s.lastHostText = text;
  s.hostKnown = true;
  s.host.set(text);
}

bool OpenedByCaller() { return CS().isOpen; }

// The other text format, converted, when only one of them is there.
HANDLE Synthesize(UINT format) {
  UINT from = format == CF_TEXT ? CF_OEMTEXT : format == CF_OEMTEXT ? CF_TEXT : 0;
  if (!from) return 0;
  Entry* src = FindEntry(from);
  if (!src || !src->data) return 0;
  std::string in = BlockText(src->data);
  std::string out(in.size(), '\0');
  if (format == CF_OEMTEXT)
    AnsiToOemBuff(in.data(), out.data(), (UINT)in.size());
  else
    OemToAnsiBuff(in.data(), out.data(), (UINT)in.size());
  HGLOBAL h = TextBlock(out);
  // The copy joins the list, so later reads get the same handle and the clipboard frees it with
  // the other entries.
  if (h) CS().entries.push_back(Entry{format, h});
  return h;
}

}  // namespace

void SetHostClipboard(HostClipboard host) {
  ClipboardState& s = CS();
  s.host = std::move(host);
  // A new host starts with no shared history, so the next pull looks at its text afresh.
  s.hostKnown = false;
  s.lastHostText.clear();
}

}  // namespace w16::user

using namespace w16::user;

BOOL WINAPI OpenClipboard(HWND hwnd) {
  ClipboardState& s = CS();
  // The window that has the clipboard open may open it again; any other is refused until it is
  // closed.
  if (s.isOpen && s.openBy != hwnd) return FALSE;
  if (!s.isOpen) {
    s.isOpen = true;
    s.openBy = hwnd;
    s.changed = false;
    PullFromHost();
  }
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  ClipboardState& s = CS();
  if (!s.isOpen) return FALSE;
  // Marked closed before the viewer hears of the change, because a viewer usually opens the
  // clipboard while handling that message.
  s.isOpen = false;
  s.openBy = 0;
  if (s.changed) {
    s.changed = false;
    PushToHost();
    if (s.viewer && IsWindow(s.viewer)) SendMessage(s.viewer, WM_DRAWCLIPBOARD, 0, 0);
  }
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  ClipboardState& s = CS();
  if (!OpenedByCaller()) return FALSE;
  // The old owner is told while its data still exists, so it can free its private formats.
  if (s.owner && IsWindow(s.owner)) SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
  std::vector<Entry> old;
  old.swap(s.entries);
  for (const Entry& e : old) FreeData(e.format, e.data);
  // Ownership passes here and not in OpenClipboard: a window that only opens and reads does not
  // become owner.
  s.owner = s.openBy;
  s.changed = true;
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& s = CS();
  if (!OpenedByCaller() || format == 0) return 0;
  s.changed = true;
  if (Entry* e = FindEntry(format)) {
    // Setting the same handle again must not free it, or the entry would point at freed memory.
    if (e->data != data) FreeData(format, e->data);
    e->data = data;
  } else {
    s.entries.push_back(Entry{format, data});
  }
  // A text set anew replaces the converted copy of the other text format.
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    UINT other = format == CF_TEXT ? CF_OEMTEXT : CF_TEXT;
    auto it = std::find_if(s.entries.begin(), s.entries.end(), [other](const Entry& x) { return x.format == other; });
    if (it != s.entries.end()) {
      FreeData(it->format, it->data);
      s.entries.erase(it);
    }
  }
  return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  ClipboardState& s = CS();
  if (!OpenedByCaller()) return 0;
  Entry* e = FindEntry(format);
  if (!e) return Synthesize(format);
  if (!e->data) {
    // Delayed rendering: the owner calls SetClipboardData from inside.
    HWND owner = s.owner;
    if (!owner || !IsWindow(owner)) return 0;
    SendMessage(owner, WM_RENDERFORMAT, (WPARAM)format, 0);
    // Looked up again because the owner's SetClipboardData may have changed the list and moved its
    // entries, leaving the old pointer invalid.
    e = FindEntry(format);
    return e ? e->data : 0;
  }
  return e->data;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  // Pulls only while closed, so the contents do not change under a program that has the clipboard
  // open.
  if (!CS().isOpen) PullFromHost();
  if (FindEntry(format)) return TRUE;
  if (format == CF_TEXT) return FindEntry(CF_OEMTEXT) != nullptr;
  if (format == CF_OEMTEXT) return FindEntry(CF_TEXT) != nullptr;
  return FALSE;
}

int WINAPI CountClipboardFormats(void) {
  if (!CS().isOpen) PullFromHost();
  int n = (int)CS().entries.size();
  bool text = FindEntry(CF_TEXT) != nullptr, oem = FindEntry(CF_OEMTEXT) != nullptr;
  // If just one of the two text formats is there, the other can be converted from it and counts
  // too: CF_TEXT alone gives 2.
  if (text != oem) ++n;
  return n;
}

UINT WINAPI EnumClipboardFormats(UINT format) {
  ClipboardState& s = CS();
  if (!OpenedByCaller()) return 0;
  std::vector<UINT> list;
  for (const Entry& e : s.entries) list.push_back(e.format);
  bool text = FindEntry(CF_TEXT) != nullptr, oem = FindEntry(CF_OEMTEXT) != nullptr;
  if (text && !oem) list.push_back(CF_OEMTEXT);
  if (oem && !text) list.push_back(CF_TEXT);
  // Format 0 starts the enumeration, and each result is passed back in to get the next. 0 comes
  // back after the last format and for one not in the list.
  if (format == 0) return list.empty() ? 0 : list.front();
  auto it = std::find(list.begin(), list.end(), format);
  if (it == list.end() || ++it == list.end()) return 0;
  return *it;
}

// The order of the caller's list decides, not that of the clipboard. Returns 0 when the clipboard
// is empty and -1 when it holds none of the listed formats.
int WINAPI GetPriorityClipboardFormat(UINT FAR* list, int count) {
  if (CountClipboardFormats() == 0) return 0;
  for (int i = 0; list && i < count; ++i)
    if (IsClipboardFormatAvailable(list[i])) return (int)list[i];
  return -1;
}

HWND WINAPI GetClipboardOwner(void) {
  HWND o = CS().owner;
  return o && IsWindow(o) ? o : 0;
}

HWND WINAPI GetOpenClipboardWindow(void) { return CS().isOpen ? CS().openBy : 0; }

UINT WINAPI RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  // Global atoms give the same number for the same name in each program, so programs can agree on
  // a format by name. They start at 0xC000, the limit GetClipboardFormatName checks.
  return GlobalAddAtom(name);
}

int WINAPI GetClipboardFormatName(UINT format, LPSTR buf, int cch) {
  if (format < 0xC000 || !buf || cch <= 0) return 0;
  return (int)GlobalGetAtomName((ATOM)format, buf, cch);
}

HWND WINAPI SetClipboardViewer(HWND hwnd) {
  ClipboardState& s = CS();
  HWND previous = s.viewer;
  s.viewer = hwnd;
  if (hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_DRAWCLIPBOARD, 0, 0);
  // The new viewer must keep this handle and pass the clipboard messages on to it, since only the
  // first window of the chain is told directly.
  return previous;
}

HWND WINAPI GetClipboardViewer(void) { return CS().viewer; }

BOOL WINAPI ChangeClipboardChain(HWND remove, HWND next) {
  ClipboardState& s = CS();
  // Only the head of the chain is stored here. If another window leaves, the message goes to the
  // head, and the viewers relink among themselves.
  if (s.viewer == remove) {
    s.viewer = next;
    return TRUE;
  }
  if (s.viewer && IsWindow(s.viewer)) return (BOOL)SendMessage(s.viewer, WM_CHANGECBCHAIN, remove, MAKELPARAM(next, 0));
  return FALSE;
}
