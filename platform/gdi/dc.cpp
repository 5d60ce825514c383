// Device contexts: display DCs of windows and of the whole screen, memory
// DCs, their attributes, saved states, mapping modes, clipping and the
// device capabilities.
#include <windows.h>

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <utility>

#include "base/arith.h"
#include "base/context.h"
#include "base/trace.h"
#include "gdi_state.h"

namespace w16::gdi {
namespace {

// Keeps the attributes of a device context behind its handle and turns them into what drawing
// needs: a surface, a clip region in surface coordinates and mapped points. Three coordinate
// systems meet here: logical ones from the caller, device ones after the mapping mode, and surface
// ones after adding the DC origin. The clip region of the attributes is kept in device
// coordinates, while ClipOf caches its intersection with the surface in surface coordinates. Code
// that changes the clip, the origin or the visible region therefore calls ClipChanged before the
// cache is read again. Saved states hold their own references to the selected objects, and SaveDC
// and RestoreDC keep these counts balanced.
int RegionType(const Region& r) {
  if (r.empty()) return NULLREGION;
  return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The device area of a DC, in device coordinates.
Region DeviceArea(DC& dc) {
  if (dc.display) {
    // The visible region is kept in surface coordinates, so the origin is taken off to make it
    // comparable with the clip region of the attributes.
    Region v = dc.visible;
    v.offset(-dc.originX, -dc.originY);
    return v;
  }
  Bitmap* b = SelectedBitmap(dc);
  return b ? Region(0, 0, b->width, b->height) : Region();
}

// The clip region as it stands, or the whole device area when there is none.
Region CurrentClip(DC& dc) { return dc.a.hasClip ? dc.a.clip : DeviceArea(dc); }

// Common ending of the clip functions. The change must be announced before ClipOf runs, or the
// return code would describe the cached region from before the change.
int ClipResult(DC& dc) {
  ClipChanged(dc);
  return RegionType(ClipOf(dc));
}

// Counts one more reference to each object that a copy of the attributes names. The clip region is
// not handled here because it is copied by value. ReleaseAttrs must cover the same four handles,
// or the counts drift apart.
void HoldAttrs(const DCAttrs& a) {
  Hold(a.pen);
  Hold(a.brush);
  Hold(a.font);
  Hold(a.bitmap);
}

void ReleaseAttrs(const DCAttrs& a) {
  Release(a.pen);
  Release(a.brush);
  Release(a.font);
  Release(a.bitmap);
}

RECT Shifted(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Packs x into the low word and y into the high word, keeping 16 bits of each. The point (3, -1)
// becomes 0xFFFF0003.
DWORD PackPoint(POINT p) { return DWORD(MAKELONG(p.x, p.y)); }

// Keeps one unit the same length on both axes (MM_ISOTROPIC) by shrinking
// the viewport extent of the axis with the larger scale.
void FixIsotropic(DCAttrs& a) {
  // A zero extent has no scale and would end up as a divisor below, so such extents are left
  // alone.
  if (a.mapMode != MM_ISOTROPIC || !a.winExt.x || !a.winExt.y || !a.vpExt.x || !a.vpExt.y) return;
  // The lengths are widened so that the cross products below do not overflow, and compared without
  // sign because a negative extent only mirrors its axis.
  long long wx = std::abs(a.winExt.x), wy = std::abs(a.winExt.y);
  long long vx = std::abs(a.vpExt.x), vy = std::abs(a.vpExt.y);
  // Compare vx/wx with vy/wy.
  if (vx * wy < vy * wx) {
    int nvy = MulDivRound(wy, vx, wx);
    a.vpExt.y = a.vpExt.y < 0 ? -nvy : nvy;
  } else if (vx * wy > vy * wx) {
    // With a window of 100 by 100 and a viewport of 200 by 100, the products are 20000 and 10000,
    // so the x extent shrinks to 100 * 100 / 100 = 100. The sign is put back afterwards to keep
    // the direction of the axis.
    int nvx = MulDivRound(wx, vy, wy);
    a.vpExt.x = a.vpExt.x < 0 ? -nvx : nvx;
  }
}

}  // namespace

// Gives null for display DCs and for a handle that no longer names a bitmap. The object keeps
// ownership of the result.
Bitmap* SelectedBitmap(DC& dc) {
  if (dc.display) return nullptr;
  Object* o = FindObject(dc.a.bitmap, Kind::Bitmap);
  return o ? o->bitmap.get() : nullptr;
}

// The pixel pointer is borrowed from the framebuffer or the bitmap, so a Surface is meant for
// immediate use and not for keeping. Callers that touch pixels themselves test px first, since a
// memory DC may have no bitmap.
Surface SurfaceOf(DC& dc) {
  Surface s;
  if (dc.display) {
    Framebuffer& fb = Screen();
    s.px = fb.pixels.data();
    s.width = fb.width;
    s.height = fb.height;
    s.mono = Ctx().options().monochrome;
    s.screen = true;
  } else if (Bitmap* b = SelectedBitmap(dc)) {
    s.px = b->pixels.data();
    s.width = b->width;
    s.height = b->height;
    s.mono = b->bpp == 1;
  }
  return s;
}

// Rebuilds the effective clip only when it is marked dirty. Starting from the bounds of the
// surface guarantees that a point inside the result is a valid pixel, which SetPixel and GetPixel
// rely on when they index the pixels.
const Region& ClipOf(DC& dc) {
  if (!dc.clipDirty) return dc.effClip;
  Surface s = SurfaceOf(dc);
  Region r(0, 0, s.width, s.height);
  if (dc.display) r.intersect(dc.visible);
  if (dc.a.hasClip) {
    Region c = dc.a.clip;
    // Moves the clip from device to surface coordinates: with the origin at (100, 50), a clip of
    // (0, 0, 20, 20) becomes (100, 50, 120, 70). The visible region above needs no such step.
    c.offset(dc.originX, dc.originY);
    r.intersect(c);
  }
  dc.effClip = std::move(r);
  dc.clipDirty = false;
  return dc.effClip;
}

uint32_t ForSurface(const Surface& s, COLORREF c) {
  uint32_t p;
  // A high byte of 1 marks a palette index. The index is cut to four bits, so 0x01000011 selects
  // entry 1; other high bytes are dropped and the rest is taken as a colour.
  if ((c >> 24) == 1) {
    // A palette index: the sixteen colours of the default palette.
    static constexpr uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                          0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                          0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    p = kVga[c & 15];
  } else {
    p = ToPixel(c & 0xFFFFFF);
  }
  return s.mono ? ToMono(p) : p;
}

POINT LpToDp(const DC& dc, int x, int y) {
  const DCAttrs& a = dc.a;
  // MM_TEXT maps one unit to one pixel, so the extents are not consulted and no rounding takes
  // place.
  if (a.mapMode == MM_TEXT) return POINT{x - a.winOrg.x + a.vpOrg.x, y - a.winOrg.y + a.vpOrg.y};
  // The distance from the window origin is scaled by viewport over window extent. In MM_LOMETRIC
  // with both origins at zero, (254, 254) becomes (96, -96).
  return POINT{MulDivRound(x - a.winOrg.x, a.vpExt.x, a.winExt.x) + a.vpOrg.x,
               MulDivRound(y - a.winOrg.y, a.vpExt.y, a.winExt.y) + a.vpOrg.y};
}

// The inverse of LpToDp with the extents swapped. Because both directions round, a point need not
// come back unchanged when the scale is not 1:1.
POINT DpToLp(const DC& dc, int x, int y) {
  const DCAttrs& a = dc.a;
  if (a.mapMode == MM_TEXT) return POINT{x - a.vpOrg.x + a.winOrg.x, y - a.vpOrg.y + a.winOrg.y};
  return POINT{MulDivRound(x - a.vpOrg.x, a.winExt.x, a.vpExt.x) + a.winOrg.x,
               MulDivRound(y - a.vpOrg.y, a.winExt.y, a.vpExt.y) + a.winOrg.y};
}

// Scales a length without the origins and drops its sign, so mirrored axes still give usable
// widths. Callers that need a direction must restore it, as OffsetClipRgn does.
int LenToDevX(const DC& dc, int n) {
  return std::abs(dc.a.mapMode == MM_TEXT ? n : MulDivRound(n, dc.a.vpExt.x, dc.a.winExt.x));
}
int LenToDevY(const DC& dc, int n) {
  return std::abs(dc.a.mapMode == MM_TEXT ? n : MulDivRound(n, dc.a.vpExt.y, dc.a.winExt.y));
}
int LenToLogX(const DC& dc, int n) {
  return std::abs(dc.a.mapMode == MM_TEXT ? n : MulDivRound(n, dc.a.winExt.x, dc.a.vpExt.x));
}
int LenToLogY(const DC& dc, int n) {
  return std::abs(dc.a.mapMode == MM_TEXT ? n : MulDivRound(n, dc.a.winExt.y, dc.a.vpExt.y));
}

// Maps two opposite corners and sorts them, because a mapping mode with y pointing up, or swapped
// arguments, would otherwise give a rectangle with top below bottom.
RECT RectToSurface(const DC& dc, int l, int t, int r, int b) {
  POINT p0 = LpToSp(dc, l, t), p1 = LpToSp(dc, r, b);
  return RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

HDC CreateDisplayDC(HWND hwnd, int originX, int originY, const Region& visible) {
  auto dc = std::make_unique<DC>();
  dc->display = true;
  dc->hwnd = hwnd;
  dc->originX = originX;
  dc->originY = originY;
  dc->visible = visible;
  // NewDC takes over ownership; from here on the DC is reached through its handle.
  return NewDC(std::move(dc));
}

// Gives an existing display DC a new place and visible region. The clip region of the attributes
// is relative to the origin, so it moves along without being changed. Handles of memory DCs are
// ignored.
void SetDisplayDCRegion(HDC hdc, int originX, int originY, const Region& visible) {
  DC* dc = FindDC(hdc);
  if (!dc || !dc->display) return;
  dc->originX = originX;
  dc->originY = originY;
  dc->visible = visible;
  ClipChanged(*dc);
}

void DeleteDisplayDC(HDC hdc) { FreeDC(hdc); }

// Zero stands for an unknown handle, a memory DC and a display DC made without a window, such as
// those from CreateDC.
HWND DisplayDCWindow(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc && dc->display ? dc->hwnd : 0;
}

}  // namespace w16::gdi

using namespace w16::gdi;

HDC WINAPI CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void FAR*) {
  // The screen is the one device offered here; the name is compared without regard to case, and
  // the remaining arguments have no effect.
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) return 0;
  Framebuffer& fb = Screen();
  return CreateDisplayDC(0, 0, 0, Region(0, 0, fb.width, fb.height));
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  // A zero handle is accepted. Another handle is only checked for existence; nothing is copied
  // from that DC.
  if (hdc && !FindDC(hdc)) return 0;
  auto dc = std::make_unique<DC>();
  HBITMAP bmp = DefaultBitmap();
  HDC h = NewDC(std::move(dc));
  if (DC* d = FindDC(h)) {
    d->a.bitmap = bmp;
    // The attributes count as a user of the bitmap, which matches the release when RestoreDC
    // replaces them.
    Hold(bmp);
  }
  return h;
}

BOOL WINAPI DeleteDC(HDC hdc) {
  if (!FindDC(hdc)) return FALSE;
  FreeDC(hdc);
  return TRUE;
}

// Pushes a copy of the attributes and returns its level, counted from 1. The copy takes its own
// references, so an object selected out later is still counted as used by the saved state.
int WINAPI SaveDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->a);
  HoldAttrs(dc->a);
  return int(dc->saved.size());
}

// Returns to a saved level and drops it together with the levels above it. A positive n is the
// number SaveDC returned, a negative one counts back from the newest. With three saved states, 1
// gives index 0 and -1 gives index 2. Zero and levels out of range fail without changing anything.
BOOL WINAPI RestoreDC(HDC hdc, int n) {
  DC* dc = FindDC(hdc);
  if (!dc || n == 0) return FALSE;
  int count = int(dc->saved.size());
  int index = n < 0 ? count + n : n - 1;
  if (index < 0 || index >= count) return FALSE;
  DCAttrs restored = dc->saved[size_t(index)];
  // A saved bitmap that another DC has taken since stays with that DC.
  if (!dc->display && restored.bitmap != dc->a.bitmap) {
    Object* ob = FindObject(restored.bitmap, Kind::Bitmap);
    // The saved bitmap cannot come back if it is gone or now selected in another DC. The current
    // bitmap then stays: the saved reference is given up and a new one taken, which balances the
    // release of the current attributes below. Stock bitmaps have no owner to check.
    if (!ob || (!ob->stock && ob->bitmap->selectedIn && ob->bitmap->selectedIn != hdc)) {
      Release(restored.bitmap);
      restored.bitmap = dc->a.bitmap;
      Hold(restored.bitmap);
    } else {
      // The old bitmap is unmarked before the restored one is marked, so that it can be selected
      // elsewhere afterwards.
      if (Bitmap* cur = SelectedBitmap(*dc)) cur->selectedIn = 0;
      if (!ob->stock) ob->bitmap->selectedIn = hdc;
    }
  }
  ReleaseAttrs(dc->a);
  // Starts above the restored level, because the references of that level pass to the current
  // attributes. Releasing them as well would count them down twice.
  for (int i = index + 1; i < count; ++i) ReleaseAttrs(dc->saved[size_t(i)]);
  dc->a = std::move(restored);
  dc->saved.resize(size_t(index));
  ClipChanged(*dc);
  return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  Framebuffer& fb = Screen();
  // A memory DC reports the colours of its selected bitmap, so a one-bit bitmap makes it
  // monochrome even when the screen has colours.
  bool mono = w16::Ctx().options().monochrome;
  if (!dc->display)
    if (Bitmap* b = SelectedBitmap(*dc)) mono = mono || b->bpp == 1;
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Adding 480, half the divisor, rounds to the nearest millimetre: 800 pixels give 203680 / 960
    // = 212.
    case HORZSIZE: return (fb.width * 254 + 480) / 960;  // millimetres at 96 pixels per inch
    case VERTSIZE: return (fb.height * 254 + 480) / 960;
    case HORZRES: return fb.width;
    case VERTRES: return fb.height;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMBRUSHES: return mono ? 2 : 16 + 6 * 16;
    case NUMPENS: return mono ? 2 : 16;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return mono ? 2 : 16;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0x00FF;
    case LINECAPS: return 0x00FE;
    case POLYGONALCAPS: return 0x00FF;
    case TEXTCAPS: return 0x0004;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_STRETCHBLT;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspect values above: the square root of 36 * 36 + 36 * 36 is about
    // 50.9.
    case ASPECTXY: return 51;
    // SetMapMode uses the same 96 for its viewport extents, so the two must be changed together.
    case LOGPIXELSX: return 96;
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 0;
    case COLORRES: return mono ? 1 : 24;
    default: W16_FIXME("GetDeviceCaps", "index %d is not known (0 returned)", index); return 0;
  }
}

// ---------------------------------------------------------------------------
// Attributes
#define DC_OR(h, fail) \
  DC* dc = FindDC(h);  \
  if (!dc) return fail

// DC_OR declares the local dc and leaves the function with its second argument when the handle is
// unknown. The colour is stored as given; ForSurface converts it when something is drawn, so it
// can follow a change of bitmap.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF c) {
  DC_OR(hdc, CLR_INVALID);
  return std::exchange(dc->a.textColor, c);
}
COLORREF WINAPI GetTextColor(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.textColor;
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF c) {
  DC_OR(hdc, CLR_INVALID);
  return std::exchange(dc->a.bkColor, c);
}
COLORREF WINAPI GetBkColor(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.bkColor;
}
int WINAPI SetBkMode(HDC hdc, int mode) {
  DC_OR(hdc, 0);
  // An unknown mode is refused with 0 and the old one stays. The other setters that check their
  // range do the same.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(dc->a.bkMode, mode);
}
int WINAPI GetBkMode(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.bkMode;
}
int WINAPI SetROP2(HDC hdc, int mode) {
  DC_OR(hdc, 0);
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(dc->a.rop2, mode);
}
int WINAPI GetROP2(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.rop2;
}
UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  DC_OR(hdc, 0);
  return std::exchange(dc->a.align, align);
}
UINT WINAPI GetTextAlign(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.align;
}
int WINAPI SetPolyFillMode(HDC hdc, int mode) {
  DC_OR(hdc, 0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(dc->a.polyFill, mode);
}
int WINAPI GetPolyFillMode(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.polyFill;
}
int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  DC_OR(hdc, 0);
  if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  return std::exchange(dc->a.stretchMode, mode);
}
int WINAPI GetStretchBltMode(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.stretchMode;
}
int WINAPI SetTextCharacterExtra(HDC hdc, int extra) {
  // Zero is an ordinary spacing, so failure has a value of its own.
  DC_OR(hdc, 0x8000);
  return std::exchange(dc->a.charExtra, extra);
}
int WINAPI GetTextCharacterExtra(HDC hdc) {
  DC_OR(hdc, 0x8000);
  return dc->a.charExtra;
}
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF c) {
  DC_OR(hdc, CLR_INVALID);
  // Converts the colour to a pixel of this surface and back, which gives the colour that drawing
  // would really store.
  return ToColorRef(ForSurface(SurfaceOf(*dc), c));
}
DWORD WINAPI SetBrushOrg(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  return PackPoint(std::exchange(dc->a.brushOrg, POINT{x, y}));
}
DWORD WINAPI GetBrushOrg(HDC hdc) {
  DC_OR(hdc, 0);
  return PackPoint(dc->a.brushOrg);
}

// ---------------------------------------------------------------------------
// Mapping modes
int WINAPI SetMapMode(HDC hdc, int mode) {
  DC_OR(hdc, 0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DCAttrs& a = dc->a;
  int old = a.mapMode;
  // Must be set before the switch, because FixIsotropic looks at the mode in the attributes.
  a.mapMode = mode;
  // Units per logical inch of the fixed modes; the device has 96.
  int perInch = 0;
  switch (mode) {
    case MM_TEXT:
      // The extents are reset although MM_TEXT does not use them, so that a later change to
      // MM_ANISOTROPIC, which keeps the extents it finds, starts at 1:1.
      a.winExt = POINT{1, 1};
      a.vpExt = POINT{1, 1};
      break;
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    case MM_ISOTROPIC: FixIsotropic(a); break;
    default: break;
  }
  if (perInch) {
    // One logical inch covers 96 pixels, and the negative y extent makes y grow upwards. In
    // MM_TWIPS, 720 units are 720 * 96 / 1440 = 48 pixels.
    a.winExt = POINT{perInch, perInch};
    a.vpExt = POINT{96, -96};
  }
  return old;
}

int WINAPI GetMapMode(HDC hdc) {
  DC_OR(hdc, 0);
  return dc->a.mapMode;
}

DWORD WINAPI SetWindowOrg(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  return PackPoint(std::exchange(dc->a.winOrg, POINT{x, y}));
}
DWORD WINAPI GetWindowOrg(HDC hdc) {
  DC_OR(hdc, 0);
  return PackPoint(dc->a.winOrg);
}
DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  return PackPoint(std::exchange(dc->a.vpOrg, POINT{x, y}));
}
DWORD WINAPI GetViewportOrg(HDC hdc) {
  DC_OR(hdc, 0);
  return PackPoint(dc->a.vpOrg);
}
DWORD WINAPI OffsetWindowOrg(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  POINT old = dc->a.winOrg;
  dc->a.winOrg = POINT{old.x + x, old.y + y};
  return PackPoint(old);
}
DWORD WINAPI OffsetViewportOrg(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  POINT old = dc->a.vpOrg;
  dc->a.vpOrg = POINT{old.x + x, old.y + y};
  return PackPoint(old);
}

// The extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; in the other
// modes the call returns the extent and changes nothing.
DWORD WINAPI SetWindowExt(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  POINT old = dc->a.winExt;
  if (dc->a.mapMode != MM_ISOTROPIC && dc->a.mapMode != MM_ANISOTROPIC) return PackPoint(old);
  // A zero window extent would become a divisor in LpToDp, so it is refused and the old extents
  // stay.
  if (x == 0 || y == 0) return 0;
  dc->a.winExt = POINT{x, y};
  // FixIsotropic only ever shrinks the viewport. In MM_ISOTROPIC a window extent set after the
  // viewport extent therefore works on the viewport as already reduced, and the order of the two
  // calls can change the result.
  FixIsotropic(dc->a);
  return PackPoint(old);
}
DWORD WINAPI GetWindowExt(HDC hdc) {
  DC_OR(hdc, 0);
  return PackPoint(dc->a.winExt);
}
DWORD WINAPI SetViewportExt(HDC hdc, int x, int y) {
  DC_OR(hdc, 0);
  POINT old = dc->a.vpExt;
  if (dc->a.mapMode != MM_ISOTROPIC && dc->a.mapMode != MM_ANISOTROPIC) return PackPoint(old);
  if (x == 0 || y == 0) return 0;
  dc->a.vpExt = POINT{x, y};
  FixIsotropic(dc->a);
  return PackPoint(old);
}
DWORD WINAPI GetViewportExt(HDC hdc) {
  DC_OR(hdc, 0);
  // In MM_ISOTROPIC this may be smaller than what the caller set, as it is the extent after the
  // adjustment.
  return PackPoint(dc->a.vpExt);
}

// Converts the points in place. A count of zero succeeds, but a null array fails even then.
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int n) {
  DC_OR(hdc, FALSE);
  if (!pts || n < 0) return FALSE;
  for (int i = 0; i < n; ++i) pts[i] = DpToLp(*dc, pts[i].x, pts[i].y);
  return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int n) {
  DC_OR(hdc, FALSE);
  if (!pts || n < 0) return FALSE;
  for (int i = 0; i < n; ++i) pts[i] = LpToDp(*dc, pts[i].x, pts[i].y);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Clipping. Clip regions are in device coordinates; the rectangle functions
// take logical coordinates.
int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  DC_OR(hdc, ERROR);
  // A null region removes the clip, which leaves the whole device area open to drawing.
  if (!hrgn) {
    dc->a.hasClip = false;
    dc->a.clip.clear();
    return ClipResult(*dc);
  }
  Region* r = RegionFromHandle(hrgn);
  if (!r) return ERROR;
  dc->a.hasClip = true;
  // The region is copied, so later changes to the caller's region do not reach the DC. An invalid
  // handle has returned before this point with the old clip intact.
  dc->a.clip = *r;
  return ClipResult(*dc);
}

int WINAPI IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DC_OR(hdc, ERROR);
  RECT d = RectToSurface(*dc, l, t, r, b);
  // RectToSurface includes the DC origin, but the stored clip does not, so the origin is taken off
  // again.
  d = Shifted(d, -dc->originX, -dc->originY);
  Region c = CurrentClip(*dc);
  c.intersect(d);
  dc->a.clip = std::move(c);
  dc->a.hasClip = true;
  return ClipResult(*dc);
}

int WINAPI ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  DC_OR(hdc, ERROR);
  RECT d = RectToSurface(*dc, l, t, r, b);
  d = Shifted(d, -dc->originX, -dc->originY);
  // A region can only be cut out of something: without a clip, the device area of this moment is
  // the starting point, and what remains becomes the clip.
  Region c = CurrentClip(*dc);
  c.subtract(d);
  dc->a.clip = std::move(c);
  dc->a.hasClip = true;
  return ClipResult(*dc);
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y) {
  DC_OR(hdc, ERROR);
  if (dc->a.hasClip) {
    // LenToDevX gives a plain length, so the sign of the argument is put back here.
    int dx = LenToDevX(*dc, x) * (x < 0 ? -1 : 1);
    int dy = LenToDevY(*dc, y) * (y < 0 ? -1 : 1);
    // Opposite signs of the y extents mean that y points up. In MM_LOMETRIC an offset of 254 is 96
    // pixels and must move the clip by -96.
    if (dc->a.mapMode != MM_TEXT && dc->a.vpExt.y * dc->a.winExt.y < 0) dy = -dy;
    dc->a.clip.offset(dx, dy);
  }
  return ClipResult(*dc);
}

int WINAPI GetClipBox(HDC hdc, LPRECT out) {
  DC_OR(hdc, ERROR);
  if (!out) return ERROR;
  const Region& c = ClipOf(*dc);
  RECT b = c.bounds();
  if (c.empty()) {
    *out = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // The bounds are in surface coordinates, so the origin is removed before mapping back. The
  // corners are sorted because the mapping can swap them.
  POINT p0 = DpToLp(*dc, b.left - dc->originX, b.top - dc->originY);
  POINT p1 = DpToLp(*dc, b.right - dc->originX, b.bottom - dc->originY);
  *out = RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
  return RegionType(c);
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
  DC_OR(hdc, FALSE);
  POINT p = LpToSp(*dc, x, y);
  return ClipOf(*dc).contains(p.x, p.y);
}

BOOL WINAPI RectVisible(HDC hdc, LPCRECT rc) {
  DC_OR(hdc, FALSE);
  if (!rc) return FALSE;
  // One shared pixel is enough; the rectangle need not lie wholly inside the clip.
  return ClipOf(*dc).intersects(RectToSurface(*dc, rc->left, rc->top, rc->right, rc->bottom));
}
