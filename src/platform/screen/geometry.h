// Points and rectangles in screen cells. A rectangle holds its top-left
// corner a and the corner b one past its bottom-right cell.
#pragma once

namespace tv {

// Cell arithmetic for the screen code: points are combined and compared by value, while a
// rectangle's changing methods work in place and return it, so that calls can be chained.
struct TPoint {
  int x = 0, y = 0;
  friend TPoint operator+(TPoint p, TPoint q) { return {p.x + q.x, p.y + q.y}; }
  friend TPoint operator-(TPoint p, TPoint q) { return {p.x - q.x, p.y - q.y}; }
  friend bool operator==(TPoint p, TPoint q) { return p.x == q.x && p.y == q.y; }
};

struct TRect {
  TPoint a, b;
  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  TRect(TPoint p, TPoint q) : a(p), b(q) {}
  TRect& Move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Both sides move, so the width changes by twice dx: Grow(-1, -1) makes 10 columns 8.
  TRect& Grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Without an overlap the corners cross: x 0..5 with 8..10 leaves 8..5, Width -3, so ask Empty
  // first.
  TRect& Intersect(const TRect& r) {
    if (r.a.x > a.x) a.x = r.a.x;
    if (r.a.y > a.y) a.y = r.a.y;
    if (r.b.x < b.x) b.x = r.b.x;
    if (r.b.y < b.y) b.y = r.b.y;
    return *this;
  }
  bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  friend bool operator==(const TRect& r, const TRect& s) { return r.a == s.a && r.b == s.b; }
};

}  // namespace tv
