// Regions kept in a canonical banded form: rectangles sorted by band (top,
// bottom) and, inside a band, by x; touching intervals of a band are
// merged, and vertically adjacent bands with the same intervals are merged.
// Two regions covering the same points therefore have equal rectangle lists.
#include "gdi/region.h"

#include <algorithm>

namespace w16::gdi {
namespace {

enum class Op { Union, Intersect, Subtract, Xor };

// Decides whether an area belongs to the result, given whether it lies in the first and in the
// second operand. Only Subtract depends on their order.
bool Keep(Op op, bool a, bool b) {
  switch (op) {
    case Op::Union: return a || b;
    case Op::Intersect: return a && b;
    case Op::Subtract: return a && !b;
    case Op::Xor: return a != b;
  }
  return false;
}

// Half-open: x0 is inside, x1 is not. Intervals that touch therefore share no pixel.
struct Interval {
  int x0, x1;
};

// The x-intervals of `rects` covering the band [y0, y1), sorted.
void BandIntervals(const std::vector<RECT>& rects, int y0, int y1, std::vector<Interval>& out) {
  out.clear();
  // Combine cuts bands at every top and bottom edge of both operands, so a rectangle covers a band
  // fully or not at all and this test misses nothing.
  for (const RECT& r : rects)
    if (r.top <= y0 && r.bottom >= y1) out.push_back({r.left, r.right});
  std::sort(out.begin(), out.end(), [](const Interval& a, const Interval& b) { return a.x0 < b.x0; });
}

// Combines the intervals of one band by sweeping over their edges.
void CombineIntervals(Op op, const std::vector<Interval>& a, const std::vector<Interval>& b,
                      std::vector<Interval>& out) {
  out.clear();
  std::vector<int> xs;
  xs.reserve(2 * (a.size() + b.size()));
  for (auto& i : a) xs.push_back(i.x0), xs.push_back(i.x1);
  for (auto& i : b) xs.push_back(i.x0), xs.push_back(i.x1);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  // The two indices only move forward, which works because each list is sorted and its intervals
  // do not overlap.
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < xs.size(); ++k) {
    int x0 = xs[k], x1 = xs[k + 1];
    while (ia < a.size() && a[ia].x1 <= x0) ++ia;
    while (ib < b.size() && b[ib].x1 <= x0) ++ib;
    // The interval at the index ends after x0. If it also starts by x0 it covers the whole step,
    // as no edge lies between x0 and x1.
    bool inA = ia < a.size() && a[ia].x0 <= x0;
    bool inB = ib < b.size() && b[ib].x0 <= x0;
    if (!Keep(op, inA, inB)) continue;
    // Pieces that touch are joined. For [0,10) and [5,15) the edges are 0, 5, 10, 15: a union
    // grows to [0,15), while an exclusive or leaves [0,5) and [10,15).
    if (!out.empty() && out.back().x1 == x0)
      out.back().x1 = x1;
    else
      out.push_back({x0, x1});
  }
}

// Cuts the plane into bands at all the horizontal edges and combines each band alone. Uniting
// (0,0,10,10) with (5,5,15,15) gives bands at 0, 5 and 10, with x-ranges 0-10, 0-15 and 5-15.
std::vector<RECT> Combine(Op op, const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<int> ys;
  ys.reserve(2 * (a.size() + b.size()));
  for (auto& r : a) ys.push_back(r.top), ys.push_back(r.bottom);
  for (auto& r : b) ys.push_back(r.top), ys.push_back(r.bottom);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<RECT> out;
  std::vector<Interval> ia, ib, band, prev;
  int prevBottom = 0;
  // Index in `out` where the last band written begins, so that the whole band can be stretched
  // downwards.
  size_t prevStart = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    BandIntervals(a, y0, y1, ia);
    BandIntervals(b, y0, y1, ib);
    CombineIntervals(op, ia, ib, band);
    if (band.empty()) {
      // Forgetting the previous band keeps the next one from being joined to it across the gap.
      prev.clear();
      continue;
    }
    bool same = !prev.empty() && prevBottom == y0 && prev.size() == band.size() &&
                std::equal(prev.begin(), prev.end(), band.begin(),
                           [](const Interval& p, const Interval& q) { return p.x0 == q.x0 && p.x1 == q.x1; });
    if (same) {
      // The band repeats the intervals above it, so those rectangles grow instead of new ones
      // being added. The canonical form, and with it operator==, depends on this.
      for (size_t i = prevStart; i < out.size(); ++i) out[i].bottom = y1;
    } else {
      prevStart = out.size();
      for (auto& i : band) out.push_back(RECT{i.x0, y0, i.x1, y1});
      prev = band;
    }
    prevBottom = y1;
  }
  return out;
}

}  // namespace

Region::Region(const RECT& r) {
  // An empty or inverted rectangle gives an empty region, so no such rectangle enters the list.
  if (r.left < r.right && r.top < r.bottom) rects_.push_back(r);
}

Region::Region(int left, int top, int right, int bottom) : Region(RECT{left, top, right, bottom}) {}

RECT Region::bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starts from a real rectangle, not from zeros, which would stretch the bounds to the origin.
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::contains(int x, int y) const {
  for (const RECT& r : rects_) {
    if (r.top > y) break;  // bands are sorted by top
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

bool Region::intersects(const RECT& q) const {
  // Without this an empty rectangle could pass the overlap test: left and right both 5 lie between
  // 0 and 10.
  if (q.left >= q.right || q.top >= q.bottom) return false;
  for (const RECT& r : rects_) {
    if (r.top >= q.bottom) break;
    if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom) return true;
  }
  return false;
}

// Comparing the lists in order is enough only because the form is canonical; any change to rects_
// must keep it.
bool Region::operator==(const Region& o) const {
  if (rects_.size() != o.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT &a = rects_[i], &b = o.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

void Region::unite(const Region& o) {
  if (o.empty()) return;
  if (empty()) {
    rects_ = o.rects_;
    return;
  }
  rects_ = Combine(Op::Union, rects_, o.rects_);
}

void Region::intersect(const Region& o) {
  if (empty()) return;
  if (o.empty()) {
    rects_.clear();
    return;
  }
  // Fast path: one rectangle clipping another (the common clip case).
  if (rects_.size() == 1 && o.rects_.size() == 1) {
    RECT a = rects_[0];
    const RECT& b = o.rects_[0];
    // Worked out before the list is cleared, because `b` points into that same list when a region
    // is intersected with itself.
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    rects_.clear();
    if (r.left < r.right && r.top < r.bottom) rects_.push_back(r);
    return;
  }
  rects_ = Combine(Op::Intersect, rects_, o.rects_);
}

void Region::subtract(const Region& o) {
  if (empty() || o.empty()) return;
  // Combine builds a new list before the assignment, so `o` may be this same region; the result is
  // then empty.
  rects_ = Combine(Op::Subtract, rects_, o.rects_);
}

void Region::exclusiveOr(const Region& o) {
  if (o.empty()) return;
  if (empty()) {
    rects_ = o.rects_;
    return;
  }
  rects_ = Combine(Op::Xor, rects_, o.rects_);
}

// Moving all rectangles by the same amount keeps their order and gaps, so the list needs no
// rebuilding.
void Region::offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

}  // namespace w16::gdi
