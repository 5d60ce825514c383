// Region algebra: every combination checked point by point against the
// boolean operation on the inputs, plus the handle functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gdi/region.h"
#include "test_support.h"

using w16::gdi::Region;

namespace {

// Unites the rectangles one at a time into an empty region, so the input may overlap, touch or be
// an empty list.
Region Build(const std::vector<RECT>& rs) {
  Region r;
  for (const RECT& x : rs) r.unite(x);
  return r;
}

// The reference answer, worked out without Region. Left and top edges are inside, right and bottom
// are not: {0, 0, 5, 5} holds (4, 4) but not (5, 4).
bool InRects(const std::vector<RECT>& rs, int x, int y) {
  for (const RECT& r : rs)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

struct Shapes {
  const char* name;
  std::vector<RECT> a, b;
};

const Shapes kShapes[] = {
    {"disjoint", {{0, 0, 4, 4}}, {{6, 6, 9, 9}}},
    {"overlap", {{0, 0, 6, 6}}, {{3, 3, 9, 9}}},
    {"contained", {{0, 0, 10, 10}}, {{2, 3, 5, 7}}},
    {"touching", {{0, 0, 5, 5}}, {{5, 0, 9, 5}}},
    {"cross", {{4, 0, 6, 10}}, {{0, 4, 10, 6}}},
    {"multi", {{0, 0, 3, 8}, {5, 1, 9, 4}}, {{2, 2, 7, 6}, {1, 7, 8, 9}}},
    {"empty b", {{1, 1, 4, 4}}, {}},
};

// Pairs an operation that changes its first region in place with the truth table for one point:
// keep gets "in a" and "in b" and says whether the point belongs to the result.
struct OpCase {
  const char* name;
  std::function<void(Region&, const Region&)> apply;
  std::function<bool(bool, bool)> keep;
};

const OpCase kOps[] = {
    {"and", [](Region& r, const Region& o) { r.intersect(o); }, [](bool a, bool b) { return a && b; }},
    {"or", [](Region& r, const Region& o) { r.unite(o); }, [](bool a, bool b) { return a || b; }},
    {"diff", [](Region& r, const Region& o) { r.subtract(o); }, [](bool a, bool b) { return a && !b; }},
    {"xor", [](Region& r, const Region& o) { r.exclusiveOr(o); }, [](bool a, bool b) { return a != b; }},
};

TEST(Region, EveryOperationMatchesThePointSet) {
  for (const Shapes& s : kShapes)
    for (const OpCase& op : kOps) {
      SCOPED_TRACE(std::string(s.name) + " " + op.name);
      Region r = Build(s.a);
      op.apply(r, Build(s.b));
      // Rectangles stay disjoint and non-empty.
      const auto& rs = r.rects();
      for (size_t i = 0; i < rs.size(); ++i) {
        EXPECT_LT(rs[i].left, rs[i].right);
        EXPECT_LT(rs[i].top, rs[i].bottom);
        // The comparisons are strict, so two rectangles that only share an edge do not count as
        // overlapping.
        for (size_t j = i + 1; j < rs.size(); ++j)
          EXPECT_FALSE(rs[i].left < rs[j].right && rs[j].left < rs[i].right && rs[i].top < rs[j].bottom &&
                       rs[j].top < rs[i].bottom);
      }
      // No shape has a coordinate below 0 or above 10, so -1..10 covers every point that could be
      // inside plus a border that must stay outside.
      for (int y = -1; y < 11; ++y)
        for (int x = -1; x < 11; ++x)
          ASSERT_EQ(r.contains(x, y), op.keep(InRects(s.a, x, y), InRects(s.b, x, y))) << x << "," << y;
    }
}

TEST(Region, SamePointsCompareEqualWhateverTheConstruction) {
  // An L shape built from two different splits.
  Region a = Build({{0, 0, 2, 6}, {2, 4, 6, 6}});
  // Both splits cover the same 20 points: 12 + 8 above, 8 + 12 here. The square below reaches the
  // same L as 36 - 16.
  Region b = Build({{0, 0, 2, 4}, {0, 4, 6, 6}});
  EXPECT_TRUE(a == b);
  Region c = Build({{0, 0, 6, 6}});
  c.subtract(RECT{2, 0, 6, 4});
  EXPECT_TRUE(a == c);
  // The bounding boxes are equal here, so equality has to look at more than the bounds.
  EXPECT_FALSE(a == Region(0, 0, 6, 6));
  // Touching rectangles merge into one.
  EXPECT_EQ(Build({{0, 0, 3, 3}, {3, 0, 7, 3}}).rects().size(), 1u);
  RECT box = a.bounds();
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 6);
  EXPECT_EQ(box.bottom, 6);
}

TEST(RegionHandles, CombineTypesBoxAndQueries) {
  w16test::TestContext ctx;
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so the destination needs a handle first; its empty
  // contents do not matter.
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(d, 14, 14));
  // (14, 2) is within the 0..15 bounding box of the union but in neither square.
  EXPECT_FALSE(PtInRegion(d, 14, 2));
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  // RGN_COPY reads only the first source, so the second handle may be 0.
  EXPECT_EQ(CombineRgn(d, b, 0, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(d, b));
  // Moving b from 5..15 by -5 gives 0..10, which is exactly a.
  EXPECT_EQ(OffsetRgn(d, -5, -5), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(d, a));
  // q shares just the point (9, 9) with a, the smallest overlap that counts.
  RECT q{9, 9, 20, 20}, away{20, 20, 30, 30};
  EXPECT_TRUE(RectInRegion(a, &q));
  EXPECT_FALSE(RectInRegion(a, &away));
  // A destination that is also a source.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_XOR), COMPLEXREGION);
  // (7, 7) lies in both squares, so exclusive-or drops it; (2, 2) lies only in the old a.
  EXPECT_FALSE(PtInRegion(a, 7, 7));
  EXPECT_TRUE(PtInRegion(a, 2, 2));
  SetRectRgn(a, 8, 8, 2, 2);  // corners in either order
  EXPECT_TRUE(PtInRegion(a, 3, 3));
  EXPECT_EQ(CombineRgn(d, a, 0x7777, RGN_AND), ERROR);
  for (HRGN h : {a, b, d}) EXPECT_TRUE(DeleteObject(h));
  // The variable still holds the old handle value, but after DeleteObject it names no region and
  // the query fails.
  EXPECT_FALSE(PtInRegion(a, 3, 3));
}

}  // namespace
