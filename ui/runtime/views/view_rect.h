// The rectangle of the view tree: absolute screen coordinates as floats,
// right and bottom exclusive. Dirty lists, clips and view bounds use it.
#pragma once

struct ViewRect {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;

  bool IsEmpty() const { return !(Left < Right) || !(Top < Bottom); }
  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  bool Overlaps(const ViewRect &other) const {
    return !IsEmpty() && !other.IsEmpty() && Left < other.Right && other.Left < Right && Top < other.Bottom &&
           other.Top < Bottom;
  }
  // The common part; an empty rectangle when the two do not overlap.
  ViewRect Intersect(const ViewRect &other) const {
    if (!Overlaps(other)) return {};
    return {Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
            Right < other.Right ? Right : other.Right, Bottom < other.Bottom ? Bottom : other.Bottom};
  }
  ViewRect Union(const ViewRect &other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {Left < other.Left ? Left : other.Left, Top < other.Top ? Top : other.Top,
            Right > other.Right ? Right : other.Right, Bottom > other.Bottom ? Bottom : other.Bottom};
  }
  ViewRect Offset(float dx, float dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
};
