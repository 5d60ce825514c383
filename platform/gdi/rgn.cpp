// Region objects: the classic region functions over Region.
#include <windows.h>

#include "gdi_state.h"

namespace w16::gdi {
namespace {

// Puts the region functions on handles: each call resolves its handles to the Region stored inside
// a GDI object, lets that class do the geometry, and reports the result as empty, one rectangle or
// several. Corners given by callers are put in order first, because Region treats a reversed
// rectangle as empty. A handle that does not resolve yields a failure value, or no action where
// nothing is returned.
int TypeOf(const Region& r) {
  if (r.empty()) return NULLREGION;
  return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Windows accepts rectangles with the corners in either order.
RECT Ordered(int l, int t, int r, int b) { return RECT{l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t}; }

}  // namespace

// The pointer refers to the region inside the object, so writing through it changes what the
// handle denotes.
Region* RegionFromHandle(HRGN hrgn) {
  Object* o = FindObject(hrgn, Kind::Region);
  return o ? &o->region : nullptr;
}

}  // namespace w16::gdi

using namespace w16::gdi;

// Corners (10,0) and (0,5) become the rectangle 0,0,10,5. Equal coordinates on an axis still
// create an object, holding an empty region.
HRGN WINAPI CreateRectRgn(int l, int t, int r, int b) {
  auto o = std::make_unique<Object>();
  o->kind = Kind::Region;
  o->region = Region(Ordered(l, t, r, b));
  return AddObject(std::move(o));
}

HRGN WINAPI CreateRectRgnIndirect(LPCRECT rc) {
  if (!rc) return 0;
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

int WINAPI CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  Region* d = RegionFromHandle(dest);
  Region* a = RegionFromHandle(src1);
  if (!d || !a) return ERROR;
  // Copying is settled before src2 is looked up, so src2 may be anything in this mode.
  if (mode == RGN_COPY) {
    *d = *a;
    return TypeOf(*d);
  }
  Region* b = RegionFromHandle(src2);
  // The range test ensures that one of the cases below runs; on failure dest is left as it was.
  if (!b || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
  Region r = *a;  // the sources may be the destination
  switch (mode) {
    case RGN_AND: r.intersect(*b); break;
    case RGN_OR: r.unite(*b); break;
    case RGN_XOR: r.exclusiveOr(*b); break;
    case RGN_DIFF: r.subtract(*b); break;
  }
  *d = std::move(r);
  return TypeOf(*d);
}

void WINAPI SetRectRgn(HRGN hrgn, int l, int t, int r, int b) {
  if (Region* d = RegionFromHandle(hrgn)) *d = Region(Ordered(l, t, r, b));
}

int WINAPI OffsetRgn(HRGN hrgn, int dx, int dy) {
  Region* d = RegionFromHandle(hrgn);
  if (!d) return ERROR;
  d->offset(dx, dy);
  // Moving never changes the kind, so an empty region still reports NULLREGION.
  return TypeOf(*d);
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
  Region* d = RegionFromHandle(hrgn);
  return d && d->contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN hrgn, LPCRECT rc) {
  Region* d = RegionFromHandle(hrgn);
  if (!d || !rc) return FALSE;
  // Without the reordering, a rectangle with swapped corners would never hit.
  return d->intersects(Ordered(rc->left, rc->top, rc->right, rc->bottom));
}

// An empty region fills rc with zeros and returns NULLREGION, which tells it apart from a failure.
int WINAPI GetRgnBox(HRGN hrgn, LPRECT rc) {
  Region* d = RegionFromHandle(hrgn);
  if (!d || !rc) return ERROR;
  *rc = d->bounds();
  return TypeOf(*d);
}

// Position counts as well as shape: two equal rectangles at different places are not equal.
BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
  Region* ra = RegionFromHandle(a);
  Region* rb = RegionFromHandle(b);
  if (!ra || !rb) return ERROR;
  return *ra == *rb;
}
