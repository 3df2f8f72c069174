#include "raster.h"

#include <algorithm>
#include <cmath>

namespace cards {

double Affine::Scale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

Affine Affine::Rotation(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, -s, s, c, 0, 0};
}

Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.a * n.e + m.b * n.f + m.e, m.c * n.e + m.d * n.f + m.f};
}

Color Rgb(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Curves are flattened finely enough for the largest cards drawn.
constexpr int kCurveSteps = 24;

Path& Path::MoveTo(Vec p) {
    points_.push_back(p);
    return *this;
}

Path& Path::LineTo(Vec p) {
    return MoveTo(p);
}

Path& Path::QuadTo(Vec c, Vec p) {
    const Vec s = points_.empty() ? c : points_.back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps, u = 1 - t;
        points_.push_back(s * (u * u) + c * (2 * u * t) + p * (t * t));
    }
    return *this;
}

Path& Path::CubicTo(Vec c1, Vec c2, Vec p) {
    const Vec s = points_.empty() ? c1 : points_.back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps, u = 1 - t;
        points_.push_back(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                          p * (t * t * t));
    }
    return *this;
}

Path& Path::Arc(Vec centre, double rx, double ry, double a0, double a1) {
    const int steps = std::max(2, int(std::fabs(a1 - a0) / (2 * M_PI) * 4 * kCurveSteps));
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        points_.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return *this;
}

Shape& Shape::Circle(Vec centre, double r) {
    prims_.push_back({Kind::Circle, {centre}, r});
    return *this;
}

Shape& Shape::Capsule(Vec a, Vec b, double r) {
    prims_.push_back({Kind::Capsule, {a, b}, r});
    return *this;
}

Shape& Shape::Polygon(const std::vector<Vec>& points) {
    if (points.size() >= 3) prims_.push_back({Kind::Polygon, points, 0});
    return *this;
}

Shape& Shape::Stroke(const std::vector<Vec>& points, double r) {
    if (points.size() == 1) Circle(points[0], r);
    for (size_t i = 1; i < points.size(); ++i) Capsule(points[i - 1], points[i], r);
    return *this;
}

Shape& Shape::RoundRect(double x0, double y0, double x1, double y1, double r) {
    prims_.push_back({Kind::RoundRect, {{x0, y0}, {x1, y1}}, r});
    return *this;
}

Shape& Shape::Add(const Shape& other) {
    prims_.insert(prims_.end(), other.prims_.begin(), other.prims_.end());
    return *this;
}

Shape Shape::Transformed(const Affine& t) const {
    Shape out;
    const double k = t.Scale();
    for (const Prim& p : prims_) {
        Prim q{p.K, {}, p.R * k};
        for (Vec v : p.P) q.P.push_back(t(v));
        if (p.K == Kind::RoundRect) {
            // Similarity transforms used here keep rectangles axis-aligned.
            const Vec a = q.P[0], b = q.P[1];
            q.P = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                   {std::max(a.x, b.x), std::max(a.y, b.y)}};
        }
        out.prims_.push_back(std::move(q));
    }
    return out;
}

namespace {

double SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = b - a, ap = p - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    double t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const Vec q = a + ab * t - p;
    return std::sqrt(q.x * q.x + q.y * q.y);
}

} // namespace

double Shape::Distance(Vec p) const {
    double best = 1e9;
    for (const Prim& q : prims_) {
        double d = 1e9;
        switch (q.K) {
        case Kind::Circle:
            d = std::hypot(p.x - q.P[0].x, p.y - q.P[0].y) - q.R;
            break;
        case Kind::Capsule:
            d = SegmentDistance(p, q.P[0], q.P[1]) - q.R;
            break;
        case Kind::Polygon: {
            bool inside = false;
            const size_t n = q.P.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vec a = q.P[i], b = q.P[j];
                d = std::min(d, SegmentDistance(p, a, b));
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            if (inside) d = -d;
            break;
        }
        case Kind::RoundRect: {
            const double cx = (q.P[0].x + q.P[1].x) / 2, cy = (q.P[0].y + q.P[1].y) / 2;
            const double hx = (q.P[1].x - q.P[0].x) / 2 - q.R, hy = (q.P[1].y - q.P[0].y) / 2 - q.R;
            const double dx = std::fabs(p.x - cx) - hx, dy = std::fabs(p.y - cy) - hy;
            d = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) -
                q.R;
            break;
        }
        }
        best = std::min(best, d);
    }
    return best;
}

Box Shape::Bounds() const {
    Box box;
    for (const Prim& q : prims_)
        for (Vec v : q.P) {
            box.Add({v.x - q.R, v.y - q.R});
            box.Add({v.x + q.R, v.y + q.R});
        }
    return box;
}

Canvas::Canvas(int width, int height, Color fill)
    : w_(width), h_(height), cx1_(width), cy1_(height), px_(size_t(width) * size_t(height), fill) {}

void Canvas::Clip(int x0, int y0, int x1, int y1) {
    cx0_ = std::max(0, x0);
    cy0_ = std::max(0, y0);
    cx1_ = std::min(w_, x1);
    cy1_ = std::min(h_, y1);
}

void Canvas::NoClip() {
    Clip(0, 0, w_, h_);
}

void Canvas::Cover(const Box& box, const std::function<double(Vec)>& coverage, Color color,
                   double opacity) {
    const int x0 = std::max(cx0_, int(std::floor(box.x0)) - 1);
    const int y0 = std::max(cy0_, int(std::floor(box.y0)) - 1);
    const int x1 = std::min(cx1_, int(std::ceil(box.x1)) + 1);
    const int y1 = std::min(cy1_, int(std::ceil(box.y1)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double a = coverage({x + 0.5, y + 0.5}) * opacity;
            if (a <= 0) continue;
            Set(x, y, Mix(At(x, y), color, std::min(a, 1.0)));
        }
}

void Canvas::Fill(const Shape& shape, Color color, double opacity) {
    Cover(
        shape.Bounds(), [&](Vec p) { return std::clamp(0.5 - shape.Distance(p), 0.0, 1.0); }, color,
        opacity);
}

void Canvas::Outline(const Shape& shape, double width, Color color, double opacity) {
    Box box = shape.Bounds();
    box.Grow(width);
    Cover(
        box,
        [&](Vec p) {
            return std::clamp(0.5 - (std::fabs(shape.Distance(p)) - width / 2), 0.0, 1.0);
        },
        color, opacity);
}

void Canvas::Shade(const Shape& shape, const std::function<Color(Vec)>& color) {
    const Box box = shape.Bounds();
    const int x0 = std::max(cx0_, int(std::floor(box.x0)) - 1);
    const int y0 = std::max(cy0_, int(std::floor(box.y0)) - 1);
    const int x1 = std::min(cx1_, int(std::ceil(box.x1)) + 1);
    const int y1 = std::min(cy1_, int(std::ceil(box.y1)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double a = std::clamp(0.5 - shape.Distance({x + 0.5, y + 0.5}), 0.0, 1.0);
            if (a <= 0) continue;
            Color sum{};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const Color c = color({x + (i + 0.5) / 4, y + (j + 0.5) / 4});
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                }
            Set(x, y, Mix(At(x, y), {sum.r / 16, sum.g / 16, sum.b / 16}, a));
        }
}

uint32_t Canvas::Pixel(int x, int y) const {
    const Color c = At(x, y);
    auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

} // namespace cards
