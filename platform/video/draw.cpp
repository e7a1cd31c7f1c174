// Lines, boxes, circles and flood fill on the active page.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/machine/error.h"
#include "platform/video/screen.h"
#include "platform/video/screen_page.h"

namespace platform {

namespace {

struct Point2 {
  int x = 0;
  int y = 0;
};

// The pixels of a line from (x1, y1) to (x2, y2), both ends included, in drawing order:
// Bresenham's rule, stepping along the longer axis; on a tie of the error term the step
// across is taken.
template <class Plot>
uint64_t Bresenham(int x1, int y1, int x2, int y2, Plot plot) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  uint64_t count = 0;
  for (;;) {
    plot(x1, y1);
    ++count;
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y1 += sy;
    }
  }
  return count;
}

// The pixels of an ellipse's first quadrant (x >= 0, y >= 0 from the centre, y down),
// by the midpoint rule; every pixel once.
std::vector<Point2> QuadrantPoints(int64_t rx, int64_t ry) {
  std::vector<Point2> out;
  if (rx == 0 || ry == 0) return out;
  const int64_t rx2 = rx * rx;
  const int64_t ry2 = ry * ry;
  int64_t x = 0;
  int64_t y = ry;
  int64_t dx = 0;             // 2 ry^2 x
  int64_t dy = 2 * rx2 * y;   // 2 rx^2 y
  // Decision values are kept four times over, so that they stay whole numbers.
  int64_t d1 = 4 * ry2 - 4 * rx2 * ry + rx2;
  // Region 1: the outline is flatter than 45 degrees; x steps every time.
  while (dx < dy) {
    out.push_back({static_cast<int>(x), static_cast<int>(y)});
    ++x;
    dx += 2 * ry2;
    if (d1 < 0) {
      d1 += 4 * (dx + ry2);
    } else {
      --y;
      dy -= 2 * rx2;
      d1 += 4 * (dx - dy + ry2);
    }
  }
  // Region 2: steeper; y steps every time.
  int64_t d2 = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    out.push_back({static_cast<int>(x), static_cast<int>(y)});
    --y;
    dy -= 2 * rx2;
    if (d2 > 0) {
      d2 += 4 * (rx2 - dy);
    } else {
      ++x;
      dx += 2 * ry2;
      d2 += 4 * (dx - dy + rx2);
    }
  }
  // A flat ellipse reaches its last row before its horizontal radius: the outline runs on
  // along that row to the tip, so that the ellipse is as wide as it was asked to be.
  const Point2 last = out.back();
  for (int tip = last.x + 1; tip <= rx; ++tip) out.push_back({tip, 0});
  return out;
}

double NormalAngle(double a) {
  const double two_pi = 2 * std::numbers::pi;
  a = std::fmod(a, two_pi);
  if (a < 0) a += two_pi;
  return a;
}

}  // namespace

void Screen::Line(int x1, int y1, int x2, int y2, std::optional<int> colour) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  const int c = ResolveColour(colour);
  const uint64_t n = Bresenham(x1, y1, x2, y2, [&](int x, int y) { SetPixel(x, y, c); });
  Charge(n);
  ++changes_;
}

void Screen::Box(int x1, int y1, int x2, int y2, std::optional<int> colour) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  const int c = ResolveColour(colour);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int x = x1; x <= x2; ++x) {
    SetPixel(x, y1, c);
    SetPixel(x, y2, c);
  }
  for (int y = y1; y <= y2; ++y) {
    SetPixel(x1, y, c);
    SetPixel(x2, y, c);
  }
  Charge(2 * static_cast<uint64_t>(x2 - x1 + 1) + 2 * static_cast<uint64_t>(y2 - y1 + 1));
  ++changes_;
}

void Screen::Circle(int cx, int cy, double radius, std::optional<int> colour, const CircleShape& shape) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  const int c = ResolveColour(colour);
  const double aspect = shape.aspect.value_or(info_.default_aspect);
  if (aspect < 0 || radius < 0) Fail(ErrorCode::kIllegalFunctionCall);
  // The radius is the larger of the two: an aspect below 1 scales the vertical radius,
  // one above 1 the horizontal.
  const double rx_real = aspect <= 1 ? radius : radius / aspect;
  const double ry_real = aspect <= 1 ? radius * aspect : radius;
  const int64_t rx = std::llrint(rx_real);
  const int64_t ry = std::llrint(ry_real);

  // Every pixel of the outline, with its angle counter-clockwise from +x (up positive).
  std::vector<Point2> outline;
  if (rx == 0 && ry == 0) {
    outline.push_back({0, 0});
  } else if (ry == 0) {
    for (int64_t x = -rx; x <= rx; ++x) outline.push_back({static_cast<int>(x), 0});
  } else if (rx == 0) {
    for (int64_t y = -ry; y <= ry; ++y) outline.push_back({0, static_cast<int>(y)});
  } else {
    for (const Point2& q : QuadrantPoints(rx, ry)) {
      outline.push_back({q.x, q.y});
      outline.push_back({-q.x, q.y});
      outline.push_back({q.x, -q.y});
      outline.push_back({-q.x, -q.y});
    }
    std::sort(outline.begin(), outline.end(),
              [](const Point2& a, const Point2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    outline.erase(std::unique(outline.begin(), outline.end(),
                              [](const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }),
                  outline.end());
  }

  const bool arc = shape.start.has_value() || shape.end.has_value();
  const double start = arc ? std::fabs(shape.start.value_or(0.0)) : 0.0;
  const double end = arc ? std::fabs(shape.end.value_or(2 * std::numbers::pi)) : 0.0;
  const double two_pi = 2 * std::numbers::pi;
  if (start > two_pi + 1e-9 || end > two_pi + 1e-9) Fail(ErrorCode::kIllegalFunctionCall);
  const double a0 = NormalAngle(start);
  const double a1 = NormalAngle(end);
  // An arc that ends where it starts, at 2 pi from it, is the whole circle.
  const bool whole = !arc || (std::fabs(end - start) >= two_pi - 1e-9);
  uint64_t plotted = 0;
  // A pixel belongs to the arc when its angle lies within half a pixel of the range.
  const double tolerance = 0.5 / static_cast<double>(std::max<int64_t>(std::max(rx, ry), 1));
  for (const Point2& q : outline) {
    if (!whole) {
      const double t = NormalAngle(std::atan2(-static_cast<double>(q.y) / static_cast<double>(std::max<int64_t>(ry, 1)),
                                              static_cast<double>(q.x) / static_cast<double>(std::max<int64_t>(rx, 1))));
      auto near = [&](double a, double b) {
        const double d = std::fabs(a - b);
        return std::min(d, two_pi - d) <= tolerance;
      };
      const bool within = (a0 <= a1) ? (t >= a0 && t <= a1) : (t >= a0 || t <= a1);
      const bool inside = within || near(t, a0) || near(t, a1);
      if (!inside) continue;
    }
    SetPixel(cx + q.x, cy + q.y, c);
    ++plotted;
  }
  // A negative angle joins its end of the arc to the centre.
  auto spoke = [&](double angle) {
    const int ex = cx + static_cast<int>(std::lrint(rx_real * std::cos(angle)));
    const int ey = cy - static_cast<int>(std::lrint(ry_real * std::sin(angle)));
    plotted += Bresenham(cx, cy, ex, ey, [&](int x, int y) { SetPixel(x, y, c); });
  };
  if (arc && shape.start && *shape.start < 0) spoke(start);
  if (arc && shape.end && *shape.end < 0) spoke(end);
  Charge(plotted);
  ++changes_;
}

void Screen::Paint(int x, int y, std::optional<int> paint_colour, std::optional<int> border_colour) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  const int paint = ResolveColour(paint_colour);
  const int border = border_colour ? (*border_colour & (info_.colours - 1)) : paint;
  const int w = info_.width;
  const int h = info_.height;
  if (x < 0 || y < 0 || x >= w || y >= h) {
    Charge(0);
    return;
  }
  std::vector<uint8_t>& px = active().pixels;
  if (px[static_cast<size_t>(y) * w + x] == border) {
    Charge(0);
    return;
  }
  // Scan-line fill over 4-connected pixels that are not of the border colour; each
  // pixel is visited once.
  std::vector<uint8_t> seen(px.size(), 0);
  std::vector<Point2> stack{{x, y}};
  uint64_t filled = 0;
  while (!stack.empty()) {
    Point2 p = stack.back();
    stack.pop_back();
    const size_t row = static_cast<size_t>(p.y) * w;
    if (seen[row + p.x] || px[row + p.x] == border) continue;
    int left = p.x;
    while (left > 0 && !seen[row + left - 1] && px[row + left - 1] != border) --left;
    int right = p.x;
    while (right < w - 1 && !seen[row + right + 1] && px[row + right + 1] != border) ++right;
    for (int i = left; i <= right; ++i) {
      seen[row + i] = 1;
      px[row + i] = static_cast<uint8_t>(paint);
      ++filled;
    }
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const size_t nrow = static_cast<size_t>(ny) * w;
      bool in_run = false;
      for (int i = left; i <= right; ++i) {
        const bool open = !seen[nrow + i] && px[nrow + i] != border;
        if (open && !in_run) stack.push_back({i, ny});
        in_run = open;
      }
    }
  }
  Charge(filled);
  ++changes_;
}

}  // namespace platform
