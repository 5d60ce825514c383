// The rectangle helpers.
#include <windows.h>

#include <algorithm>

// Fills, moves, combines and compares RECTs for its callers and keeps no state of its own. The
// void helpers do nothing when given a null pointer; the tests answer false for one, except that
// IsRectEmpty counts null as empty. Right and bottom edges lie outside a rectangle. Intersection,
// union and subtraction store an all-zero rectangle and return FALSE when nothing is left.
void WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (r) *r = RECT{left, top, right, bottom};
}

void WINAPI SetRectEmpty(LPRECT r) {
  if (r) *r = RECT{0, 0, 0, 0};
}

void WINAPI CopyRect(LPRECT dst, LPCRECT src) {
  if (dst && src) *dst = *src;
}

void WINAPI InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}

void WINAPI OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

BOOL WINAPI IsRectEmpty(LPCRECT r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL WINAPI IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local first, so dst may be the same rectangle as a or b. Spans 0..10 and 10..20
  // only touch: they give 10..10, which is empty.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  if (!dst || !a || !b) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  // An empty operand adds nothing, wherever its corner lies; taking min and max with it would
  // stretch the result.
  if (ea) {
    *dst = *b;
  } else if (eb) {
    *dst = *a;
  } else {
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  // The result is a rectangle only when b covers a whole side of a.
  if (!dst || !a || !b) return FALSE;
  RECT r = *a, i;
  if (IntersectRect(&i, a, b)) {
    // With a = 0,0,10,10 and b = 6,-5,20,20 the overlap is 6,0,10,10: full height and at the right
    // edge, so 0,0,6,10 is left. A strip through the middle leaves a whole.
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left)
        r.left = i.right;
      else if (i.right == r.right)
        r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top)
        r.top = i.bottom;
      else if (i.bottom == r.bottom)
        r.bottom = i.top;
    }
  }
  if (IsRectEmpty(&r)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI EqualRect(LPCRECT a, LPCRECT b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(LPCRECT r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}
