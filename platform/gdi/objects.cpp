// The GDI object table: pens, brushes, fonts, bitmaps, regions, the palette
// and device contexts share one handle space, as in Windows 3.1. Stock
// objects are created with the table and never deleted.
#include <windows.h>

#include <cstring>
#include <unordered_map>

#include "base/context.h"
#include "base/trace.h"
#include "gdi_state.h"

namespace w16::gdi {
namespace {

// Handles start high so that small numbers (system colour indices plus one,
// which classes give as background brushes) are never GDI handles.
constexpr WORD kFirstHandle = 0x1000;
// StockObject checks its index against this bound. An index below it that MakeStock does not fill
// stays 0 in the array, so asking for it gives no object.
constexpr int kStockCount = 17;

// Owns the GDI objects. The map holds them by unique_ptr, so an Object* stays valid while other
// entries come and go, until its own entry is erased.
struct ObjectTable {
  std::unordered_map<WORD, std::unique_ptr<Object>> objects;
  // The handle AddObject tries first. It steps by two from 0x1000 to 0xFFFE, which gives 30720
  // possible handles.
  WORD next = kFirstHandle;
  HGDIOBJ stock[kStockCount] = {};
  HGDIOBJ defaultBitmap = 0;
  bool stockMade = false;
};

ObjectTable& Table();

// The MakeStock helpers set `stock`, which makes DeleteObject leave the object in place. They go
// through AddObject like any other object, so stock handles have no fixed values.
HGDIOBJ MakeStockPen(UINT style, COLORREF c) {
  auto o = std::make_unique<Object>();
  o->kind = Kind::Pen;
  o->stock = true;
  o->pen.lopnStyle = style;
  o->pen.lopnWidth = POINT{1, 0};
  o->pen.lopnColor = c;
  return AddObject(std::move(o));
}

HGDIOBJ MakeStockBrush(UINT style, COLORREF c) {
  auto o = std::make_unique<Object>();
  o->kind = Kind::Brush;
  o->stock = true;
  o->brush.lbStyle = style;
  o->brush.lbColor = c;
  return AddObject(std::move(o));
}

HGDIOBJ MakeStockFont(const char* face, int height, int weight, int role, BYTE pitch) {
  auto o = std::make_unique<Object>();
  o->kind = Kind::Font;
  o->stock = true;
  o->fontRole = role;
  o->font.lfHeight = height;
  o->font.lfWeight = weight;
  o->font.lfCharSet = ANSI_CHARSET;
  o->font.lfPitchAndFamily = pitch;
  std::strncpy(o->font.lfFaceName, face, LF_FACESIZE - 1);
  return AddObject(std::move(o));
}

void MakeStock(ObjectTable& t) {
  // Set before anything is built, so that a call to Table() during the work would return the table
  // instead of starting over.
  t.stockMade = true;
  t.stock[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
  t.stock[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
  t.stock[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
  t.stock[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
  t.stock[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
  t.stock[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
  t.stock[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_PEN] = MakeStockPen(PS_NULL, 0);
  // Cell heights of the VGA fonts: Terminal 12, Courier 13, Fixedsys 15,
  // the variable font is the 8-point sans serif, the system font 16.
  t.stock[OEM_FIXED_FONT] = MakeStockFont("Terminal", 12, FW_NORMAL, 2, FIXED_PITCH | FF_MODERN);
  t.stock[ANSI_FIXED_FONT] = MakeStockFont("Courier", 13, FW_NORMAL, 2, FIXED_PITCH | FF_MODERN);
  t.stock[ANSI_VAR_FONT] = MakeStockFont("Helv", 13, FW_NORMAL, 0, VARIABLE_PITCH | FF_SWISS);
  t.stock[SYSTEM_FONT] = MakeStockFont("System", 16, FW_BOLD, 1, VARIABLE_PITCH | FF_SWISS);
  t.stock[DEVICE_DEFAULT_FONT] = MakeStockFont("System", 16, FW_BOLD, 1, VARIABLE_PITCH | FF_SWISS);
  t.stock[SYSTEM_FIXED_FONT] = MakeStockFont("Fixedsys", 15, FW_NORMAL, 2, FIXED_PITCH | FF_MODERN);
  // The palette has no data of its own: only its kind and stock flag are set, and GetObject
  // answers for it with a constant.
  auto pal = std::make_unique<Object>();
  pal->kind = Kind::Palette;
  pal->stock = true;
  t.stock[DEFAULT_PALETTE] = AddObject(std::move(pal));
  // The 1x1 monochrome bitmap every new memory DC starts with.
  auto bmp = std::make_unique<Object>();
  bmp->kind = Kind::Bitmap;
  bmp->stock = true;
  bmp->bitmap = std::make_unique<Bitmap>();
  bmp->bitmap->width = bmp->bitmap->height = 1;
  bmp->bitmap->bpp = 1;
  bmp->bitmap->pixels.assign(1, kBlack);
  t.defaultBitmap = AddObject(std::move(bmp));
}

// Builds the stock objects on first access. Code that looks up a handle or a stock index must come
// through here, or it could meet an empty table.
ObjectTable& Table() {
  auto& t = State<ObjectTable>();
  if (!t.stockMade) MakeStock(t);
  return t;
}

}  // namespace

// Takes ownership and returns the new handle. On a full table it returns 0 and the object is
// destroyed with the argument.
HGDIOBJ AddObject(std::unique_ptr<Object> obj) {
  auto& t = State<ObjectTable>();  // not Table(): the stock objects use this too
  // More tries than there are handles, so the search passes every possible one before it gives up.
  for (int tries = 0; tries < 0x10000; ++tries) {
    WORD h = t.next;
    // 0x1000 is followed by 0x1002, and 0xFFFE wraps to 0x1000. Handles stay even, never become 0,
    // and a freed one is not given out again until the counter comes round.
    t.next = t.next == 0xFFFE ? kFirstHandle : WORD(t.next + 2);
    // After a wrap the counter can land on handles still in use; these are skipped.
    if (!t.objects.count(h)) {
      t.objects.emplace(h, std::move(obj));
      return h;
    }
  }
  return 0;  // the table is full
}

// The pointer is borrowed from the table: do not keep it past a DeleteObject or FreeDC of the same
// handle.
Object* FindObject(HGDIOBJ h) {
  if (!h) return nullptr;
  auto& t = Table();
  auto it = t.objects.find(h);
  return it == t.objects.end() ? nullptr : it->second.get();
}

// The kind check matters because all kinds share one handle space: a pen handle passed where a
// brush is wanted gives nullptr.
Object* FindObject(HGDIOBJ h, Kind kind) {
  Object* o = FindObject(h);
  return o && o->kind == kind ? o : nullptr;
}

DC* FindDC(HDC hdc) {
  Object* o = FindObject(hdc, Kind::DC);
  return o ? o->dc.get() : nullptr;
}

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  return Table().stock[index];
}

HBITMAP DefaultBitmap() { return Table().defaultBitmap; }

// Counts one more use by a DC. DeleteObject refuses an object while the count is above zero, so
// each Hold needs a matching Release.
void Hold(HGDIOBJ h) {
  if (Object* o = FindObject(h)) ++o->selections;
}

void Release(HGDIOBJ h) {
  if (Object* o = FindObject(h))
    if (o->selections > 0) --o->selections;
}

// Takes over the DC, selects the default pen, brush and font and holds them; FreeDC gives these
// holds back. The bitmap is left as the caller set it.
HDC NewDC(std::unique_ptr<DC> dc) {
  dc->a.pen = StockObject(BLACK_PEN);
  dc->a.brush = StockObject(WHITE_BRUSH);
  dc->a.font = StockObject(SYSTEM_FONT);
  Hold(dc->a.pen);
  Hold(dc->a.brush);
  Hold(dc->a.font);
  auto o = std::make_unique<Object>();
  o->kind = Kind::DC;
  o->dc = std::move(dc);
  return AddObject(std::move(o));
}

// Releases what a DC and its saved states hold and removes it.
void FreeDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return;
  // The current attributes and each saved state are released separately, so a pen named in both
  // loses two selections here.
  auto drop = [](DCAttrs& a) {
    Release(a.pen);
    Release(a.brush);
    Release(a.font);
    Release(a.bitmap);
  };
  drop(dc->a);
  for (auto& s : dc->saved) drop(s);
  // Clears the bitmap's mark so another DC can select it. This has to come before the erase, which
  // destroys the DC that `dc` points to.
  if (Bitmap* b = SelectedBitmap(*dc)) b->selectedIn = 0;
  Table().objects.erase(hdc);
}

}  // namespace w16::gdi

using namespace w16::gdi;

HGDIOBJ WINAPI GetStockObject(int fnObject) { return StockObject(fnObject); }

BOOL WINAPI IsGDIObject(HGDIOBJ h) { return FindObject(h) != nullptr; }

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp{};
  // A negative style turns into a large unsigned number, which CreatePenIndirect then rejects.
  lp.lopnStyle = UINT(style);
  lp.lopnWidth = POINT{width, 0};
  lp.lopnColor = color;
  return CreatePenIndirect(&lp);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN FAR* lp) {
  if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return 0;
  auto o = std::make_unique<Object>();
  o->kind = Kind::Pen;
  o->pen = *lp;
  // The sign of the width is dropped: -3 is stored as 3.
  if (o->pen.lopnWidth.x < 0) o->pen.lopnWidth.x = -o->pen.lopnWidth.x;
  return AddObject(std::move(o));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return 0;
  LOGBRUSH lb{BS_HATCHED, color, style};
  return CreateBrushIndirect(&lb);
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbmp) {
  Object* bo = FindObject(hbmp, Kind::Bitmap);
  if (!bo) return 0;
  const Bitmap& b = *bo->bitmap;
  auto o = std::make_unique<Object>();
  o->kind = Kind::Brush;
  o->brush.lbStyle = BS_PATTERN;
  // Kept for GetObject to report. Drawing uses the copied pixels, and the bitmap is not held, so
  // this handle may outlive it.
  o->brush.lbHatch = hbmp;
  // Tells BrushPattern to replace black and white by the DC's text and background colours instead
  // of using the stored pixels.
  o->patternMono = b.bpp == 1;
  // The brush keeps its own copy of the top-left 8x8 pixels (repeated when
  // the bitmap is smaller), so the bitmap may be deleted afterwards.
  o->pattern.resize(64);
  // The remainders repeat a small bitmap: with a width of 3, column 7 reads column 1. A bitmap
  // with no width or height gives black, which also avoids dividing by zero.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      o->pattern[y * 8 + x] = b.width && b.height ? b.pixels[(y % b.height) * b.width + (x % b.width)] : kBlack;
  return AddObject(std::move(o));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* lb) {
  if (!lb) return 0;
  // For a pattern brush lbHatch carries a bitmap handle, not a hatch style, so it must not reach
  // the range check below.
  if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush(HBITMAP(lb->lbHatch));
  if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL && lb->lbStyle != BS_HATCHED) {
    if (lb->lbStyle == BS_DIBPATTERN || lb->lbStyle == BS_INDEXED)
      W16_FIXME("CreateBrushIndirect", "brush style %d is not made", (int)lb->lbStyle);
    return 0;
  }
  if (lb->lbStyle == BS_HATCHED && (lb->lbHatch < HS_HORIZONTAL || lb->lbHatch > HS_DIAGCROSS)) return 0;
  auto o = std::make_unique<Object>();
  o->kind = Kind::Brush;
  o->brush = *lb;
  return AddObject(std::move(o));
}

HFONT WINAPI CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, BYTE fbItalic,
                        BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet, BYTE fbOutputPrecision,
                        BYTE fbClipPrecision, BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace) {
  LOGFONT lf{};
  lf.lfHeight = nHeight;
  lf.lfWidth = nWidth;
  lf.lfEscapement = nEscapement;
  lf.lfOrientation = nOrientation;
  lf.lfWeight = fnWeight;
  lf.lfItalic = fbItalic;
  lf.lfUnderline = fbUnderline;
  lf.lfStrikeOut = fbStrikeOut;
  lf.lfCharSet = fbCharSet;
  lf.lfOutPrecision = fbOutputPrecision;
  lf.lfClipPrecision = fbClipPrecision;
  lf.lfQuality = fbQuality;
  lf.lfPitchAndFamily = fbPitchAndFamily;
  // At most LF_FACESIZE - 1 characters are copied into a zeroed record, so a longer name is cut
  // and still ends in a zero.
  if (lpszFace) std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lf) {
  if (!lf) return 0;
  auto o = std::make_unique<Object>();
  o->kind = Kind::Font;
  o->font = *lf;
  // The caller's record may hold a name that fills the whole array; this forces an end to it.
  o->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return AddObject(std::move(o));
}

// Returns the handle that was selected before, or 0 on failure. Regions differ: they go to
// SelectClipRgn, are not held here, and its result is returned.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  DC* dc = FindDC(hdc);
  Object* o = FindObject(h);
  if (!dc || !o) return 0;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case Kind::Pen: slot = &dc->a.pen; break;
    case Kind::Brush: slot = &dc->a.brush; break;
    case Kind::Font: slot = &dc->a.font; break;
    case Kind::Region: return HGDIOBJ(SelectClipRgn(hdc, h));
    case Kind::Bitmap: {
      if (dc->display) return 0;
      Bitmap* b = o->bitmap.get();
      // A bitmap is in one DC at a time; the stock 1x1 bitmap in any number.
      if (!o->stock && b->selectedIn && b->selectedIn != hdc) return 0;
      HBITMAP old = dc->a.bitmap;
      // Selecting the current bitmap again changes neither the counts nor the mark.
      if (old == h) return old;
      // The old bitmap's mark is cleared while the DC still refers to it, before a.bitmap is
      // replaced below.
      if (Bitmap* ob = SelectedBitmap(*dc)) ob->selectedIn = 0;
      if (!o->stock) b->selectedIn = hdc;
      Hold(h);
      Release(old);
      dc->a.bitmap = h;
      ClipChanged(*dc);
      return old;
    }
    default: return 0;
  }
  HGDIOBJ old = *slot;
  // Holding before releasing keeps the count above zero when the same object is selected again: 1,
  // 2, then 1.
  Hold(h);
  Release(old);
  *slot = h;
  return old;
}

// A stock object reports success but stays. A DC is refused, since FreeDC must first release what
// it holds, and so is an object still selected somewhere.
BOOL WINAPI DeleteObject(HGDIOBJ h) {
  Object* o = FindObject(h);
  if (!o || o->kind == Kind::DC) return FALSE;
  if (o->stock) return TRUE;
  if (o->selections > 0) return FALSE;
  w16::State<ObjectTable>().objects.erase(h);
  return TRUE;
}

// Returns the number of bytes copied, or the full size when `out` is null, so a caller can ask for
// the size first.
int WINAPI GetObject(HGDIOBJ h, int cb, void FAR* out) {
  Object* o = FindObject(h);
  if (!o || cb < 0) return 0;
  auto copy = [&](const void* src, int size) {
    if (!out) return size;
    // Cuts the record to the caller's buffer: with cb 1 the two-byte palette count gives one byte,
    // with cb 10 it gives two.
    int n = cb < size ? cb : size;
    std::memcpy(out, src, size_t(n));
    return n;
  };
  switch (o->kind) {
    case Kind::Pen: return copy(&o->pen, sizeof(LOGPEN));
    case Kind::Brush: return copy(&o->brush, sizeof(LOGBRUSH));
    case Kind::Font: return copy(&o->font, sizeof(LOGFONT));
    case Kind::Bitmap: {
      const Bitmap& b = *o->bitmap;
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b.width;
      bm.bmHeight = b.height;
      // Monochrome rows are reported rounded up to whole 16-bit words: width 16 gives 2 bytes,
      // width 17 gives 4. Other bitmaps count four bytes a pixel, so width 10 gives 40.
      bm.bmWidthBytes = b.bpp == 1 ? ((b.width + 15) / 16) * 2 : b.width * 4;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = BYTE(b.bpp);
      bm.bmBits = nullptr;
      return copy(&bm, sizeof(BITMAP));
    }
    case Kind::Palette: {
      WORD entries = 16;
      return copy(&entries, sizeof(WORD));
    }
    default: return 0;
  }
}

BOOL WINAPI UnrealizeObject(HGDIOBJ h) {
  // Brushes are realized afresh at every use, so resetting one (for a new
  // brush origin) has nothing to undo.
  Object* o = FindObject(h);
  // True for palettes as well as brushes; other kinds and unknown handles give FALSE.
  return o && (o->kind == Kind::Brush || o->kind == Kind::Palette);
}
