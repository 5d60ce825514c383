// Integer arithmetic the layer's modules share.
#pragma once

namespace w16 {

// a * b / c rounded to the nearest integer, halves away from zero, without
// overflow in the product; 0 when c is 0. Dialog units, point sizes and
// mapping-mode extents are all scaled with it.
inline int MulDivRound(long long a, long long b, long long c) {
  if (c == 0) return 0;
  long long n = a * b;
  bool negative = (n < 0) != (c < 0);
  long long an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
  long long q = (an + ac / 2) / ac;
  return int(negative ? -q : q);
}

}  // namespace w16
