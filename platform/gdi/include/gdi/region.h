// A region: a set of non-overlapping rectangles in one coordinate space.
// Used for clipping (visible regions of windows, clip regions of device
// contexts) and for update regions. The rectangles are kept in a
// canonical banded order (by band from the top, then by x), so regions of the
// same points have equal rectangle lists.
#pragma once
#include <vector>

#include "win16/types.h"

namespace w16::gdi {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);
  Region(int left, int top, int right, int bottom);

  bool empty() const { return rects_.empty(); }
  RECT bounds() const;  // all zero when empty
  const std::vector<RECT>& rects() const { return rects_; }
  bool contains(int x, int y) const;
  bool intersects(const RECT& r) const;
  bool operator==(const Region& o) const;  // same set of points

  void clear() { rects_.clear(); }
  void unite(const Region& o);
  void unite(const RECT& r) { unite(Region(r)); }
  void intersect(const Region& o);
  void intersect(const RECT& r) { intersect(Region(r)); }
  void subtract(const Region& o);
  void subtract(const RECT& r) { subtract(Region(r)); }
  void exclusiveOr(const Region& o);
  void offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;  // non-empty, pairwise disjoint
};

}  // namespace w16::gdi
