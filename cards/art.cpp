// Card faces, court cards, backs and empty-pile markers. Everything is laid out on a
// card 71 units wide and 96 high and scaled to the size drawn.
#include "art.h"

#include <algorithm>
#include <cmath>

namespace cards {

namespace {

constexpr double Pi = M_PI;
constexpr double DesignW = 71, DesignH = 96;
const Vec Middle{DesignW / 2, DesignH / 2};

const Color White = Rgb(0xFFFFFF);
const Color Edge = Rgb(0x8A8A8A);
const Color Red = Rgb(0xD0142C);
const Color Black = Rgb(0x1C1C1C);
const Color Gold = Rgb(0xE6B230);
const Color Blue = Rgb(0x2A4C9A);
const Color Navy = Rgb(0x23315A);
const Color Skin = Rgb(0xF7D6B0);
const Color Ink = Rgb(0x3A2A1C);

// The empty slot: the blank picture's face, and the lines drawn on markers. The face is
// also the mask ANDed over a card to show it dimmed: white becomes this pale green, the
// inks of the faces darker shades of themselves, and the felt at the corners stays felt.
const Color SlotFace = Rgb(0x8FBF8F);
const Color SlotEdge = Rgb(0x5F9F5F);
const Color SlotInk = Rgb(0x4F8F4F);

bool IsRed(int suit) {
    return suit % 2 == 0;
}
Color SuitColor(int suit) {
    return IsRed(suit) ? Red : Black;
}

// Point reflection through the card's middle: the lower half of a two-headed design.
const Affine Turned{-1, 0, 0, -1, DesignW, DesignH};

// Paints design-space shapes into one cell of the target. The design is scaled evenly to
// the largest size the cell holds and centred in it; in a cell of the design's shape the
// offsets are zero.
class Painter {
  public:
    Painter(Target& target, int x, int y, int w, int h)
        : c_(target), x_(x), y_(y), w_(w), h_(h), k_(std::min(w / DesignW, h / DesignH)),
          ox_((w - DesignW * k_) / 2), oy_((h - DesignH * k_) / 2),
          t_(Affine::Translate(x + ox_, y + oy_) * Affine::Scaling(k_)) {
        target.Clip(x, y, x + w, y + h);
    }
    ~Painter() { c_.NoClip(); }

    void Fill(const Shape& s, Color color, double opacity = 1) {
        c_.Fill(s.Transformed(t_ * extra_), color, opacity);
    }
    void Outline(const Shape& s, double width, Color color, double opacity = 1) {
        c_.Outline(s.Transformed(t_ * extra_), width * t_.Scale(), color, opacity);
    }
    // Paints back design 0..8 over the shape.
    void ShadeBack(const Shape& s, int design) {
        c_.ShadeBack(s.Transformed(t_ * extra_), design,
                     {double(x_), double(y_), ox_, oy_, t_.Scale()});
    }
    // Limits painting to a design-space rectangle, and back to the whole cell.
    void ClipTo(double x0, double y0, double x1, double y1) {
        const double k = t_.Scale();
        auto at = [k](int origin, double offset, double v) {
            return origin + int(std::lround(offset + v * k));
        };
        c_.Clip(at(x_, ox_, x0), at(y_, oy_, y0), at(x_, ox_, x1), at(y_, oy_, y1));
    }
    void NoClip() { c_.Clip(x_, y_, x_ + w_, y_ + h_); }
    // A further transform applied to everything painted, in design space.
    void SetExtra(const Affine& a) { extra_ = a; }

  private:
    Target& c_;
    int x_, y_, w_, h_;
    double k_, ox_, oy_;
    Affine t_;
    Affine extra_;
};

Shape Placed(const Shape& unit, Vec at, double size, double turn = 0) {
    return unit.Transformed(Affine::Translate(at.x, at.y) * Affine::Scaling(size) *
                            Affine::Rotation(turn));
}

Shape CardOutline(double inset = 0) {
    return Shape().RoundRect(inset, inset, DesignW - inset, DesignH - inset, 4.6 - inset);
}

void CardFace(Painter& p) {
    p.Fill(CardOutline(), Edge);
    p.Fill(CardOutline(0.9), White);
}

// The rank and a small suit symbol in the top-left corner and, turned, the bottom-right.
void Indices(Painter& p, int rank, int suit) {
    double width = 0;
    const double height = 9.4;
    Shape text = TextShape(RankText(rank), height, 0.19, width);
    const double column = 6.2;
    text = text.Transformed(Affine::Translate(column - width / 2, 3.6));
    const Shape pip = Placed(SuitShape(suit), {column, 18.4}, 6.8);
    Shape both = text;
    both.Add(pip);
    const Color ink = SuitColor(suit);
    p.Fill(both, ink);
    p.Fill(both.Transformed(Turned), ink);
}

// Pip places of the number cards, in the columns 0 left, 1 middle, 2 right, and rows from
// 0 (top) to 1 (bottom); those below the middle are drawn upside down.
struct PipPlace {
    int Column;
    double Row;
};

std::vector<PipPlace> PipPlaces(int rank) {
    const double third = 1.0 / 3, sixth = 1.0 / 6;
    switch (rank) {
    case 2:
        return {{1, 0}, {1, 1}};
    case 3:
        return {{1, 0}, {1, 0.5}, {1, 1}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
    case 6:
        return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 7:
        return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 8:
        return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
    case 9:
        return {{0, 0},         {2, 0},         {0, third}, {2, third}, {1, 0.5},
                {0, 2 * third}, {2, 2 * third}, {0, 1},     {2, 1}};
    case 10:
        return {{0, 0},         {2, 0},         {1, sixth},     {0, third}, {2, third},
                {0, 2 * third}, {2, 2 * third}, {1, 5 * sixth}, {0, 1},     {2, 1}};
    default:
        return {};
    }
}

void NumberCard(Painter& p, int rank, int suit) {
    const double columns[] = {21.3, 35.5, 49.7};
    const double top = 17.6, bottom = 78.4;
    Shape pips;
    for (const PipPlace& place : PipPlaces(rank)) {
        const Vec at{columns[place.Column], top + (bottom - top) * place.Row};
        pips.Add(Placed(SuitShape(suit), at, 13.2, place.Row > 0.5 ? Pi : 0));
    }
    p.Fill(pips, SuitColor(suit));
}

void AceCard(Painter& p, int suit) {
    const Shape unit = SuitShape(suit);
    if (suit == 3) {
        // The ace of spades carries the larger, ringed pip of printed packs.
        const Shape big = Placed(unit, Middle, 38);
        p.Fill(big, Black);
        p.Outline(Placed(unit, Middle, 46), 0.8, Black);
        p.Fill(Shape().Circle({Middle.x, Middle.y - 1}, 2.2), White);
        p.Fill(Shape().Circle({Middle.x, Middle.y - 1}, 1.3), Gold);
    } else {
        p.Fill(Placed(unit, Middle, 30), SuitColor(suit));
    }
}

// ---- Court cards ---------------------------------------------------------------------

constexpr double FrameL = 12.5, FrameT = 9.5, FrameR = 58.5, FrameB = 86.5;

struct Court {
    int Rank, Suit;
    Color Robe, Trim, Hair;
};

std::vector<Vec> Polyline(std::initializer_list<Vec> points) {
    return points;
}

// The upper half of the figure; the lower half is the same turned.
void CourtHalf(Painter& p, const Court& c) {
    const double cx = Middle.x;
    const Color suitInk = SuitColor(c.Suit);

    // What is held, behind the figure.
    if (c.Rank == 13) { // a sword
        p.Fill(Shape().Polygon({{51.2, 46}, {52.8, 46}, {52.8, 16}, {52, 13.5}, {51.2, 16}}),
               Rgb(0xC9CFD8));
        p.Outline(Shape().Polygon({{51.2, 46}, {52.8, 46}, {52.8, 16}, {52, 13.5}, {51.2, 16}}),
                  0.35, Ink);
        p.Fill(Shape().Capsule({48.6, 40}, {55.4, 40}, 0.9), Gold);
    } else if (c.Rank == 12) { // a flower
        p.Fill(Shape().Stroke(Path().MoveTo({52, 46}).QuadTo({50.5, 36}, {52, 27}).Points(), 0.45),
               Rgb(0x2E7D32));
        p.Fill(Shape().Capsule({52, 36}, {55, 33.5}, 1.0), Rgb(0x2E7D32));
        Shape petals;
        for (int i = 0; i < 5; ++i) {
            const double a = -Pi / 2 + i * 2 * Pi / 5;
            petals.Circle({52 + 2.2 * std::cos(a), 24.5 + 2.2 * std::sin(a)}, 1.7);
        }
        p.Fill(petals, IsRed(c.Suit) ? Blue : Red);
        p.Fill(Shape().Circle({52, 24.5}, 1.2), Gold);
    } else { // a halberd
        p.Fill(Shape().Capsule({52.5, 47}, {52.5, 14}, 0.7), Rgb(0x8B5A2B));
        const Shape blade = Shape().Polygon(
            Path().MoveTo({52.5, 15}).QuadTo({57.5, 17}, {56.5, 22}).LineTo({52.5, 20}).Points());
        p.Fill(blade, Rgb(0xC9CFD8));
        p.Outline(blade, 0.35, Ink);
        p.Fill(Shape().Polygon({{51.3, 14.5}, {53.7, 14.5}, {52.5, 10.5}}), Rgb(0xC9CFD8));
    }

    // Long hair falls behind the shoulders.
    if (c.Rank == 12)
        p.Fill(Shape()
                   .Circle({cx, 22}, 7.2)
                   .Capsule({29.3, 22}, {28.3, 35}, 2.6)
                   .Capsule({41.7, 22}, {42.7, 35}, 2.6),
               c.Hair);

    // The robe over the shoulders, with its trim and a panel down the front.
    const Shape robe = Shape().Polygon(Path()
                                           .MoveTo({18.5, 48.5})
                                           .LineTo({19.2, 42})
                                           .CubicTo({20, 38}, {25, 36}, {30.5, 35.2})
                                           .LineTo({40.5, 35.2})
                                           .CubicTo({46, 36}, {51, 38}, {51.8, 42})
                                           .LineTo({52.5, 48.5})
                                           .Points());
    p.Fill(robe, c.Robe);
    p.Outline(robe, 0.4, Ink);
    const Shape panel = Shape().Polygon({{31.6, 39.5}, {39.4, 39.5}, {40.4, 48.5}, {30.6, 48.5}});
    p.Fill(panel, c.Trim);
    p.Outline(panel, 0.7, Gold);
    // A row of small suit symbols down the panel.
    Shape marks;
    marks.Add(Placed(SuitShape(c.Suit), {cx, 42.6}, 3.4))
        .Add(Placed(SuitShape(c.Suit), {cx, 46.6}, 3.4));
    p.Fill(marks, IsRed(c.Suit) ? Gold : White);
    // Gold studs on the shoulders.
    Shape studs;
    for (Vec v : Polyline(
             {{22.8, 44.5}, {26.2, 41.2}, {44.8, 41.2}, {48.2, 44.5}, {24.5, 47.5}, {46.5, 47.5}}))
        studs.Circle(v, 0.9);
    p.Fill(studs, Gold);
    // The hand that holds the sword, flower or halberd, out of the sleeve.
    const Vec hand = c.Rank == 13   ? Vec{52, 43.2}
                     : c.Rank == 12 ? Vec{51.6, 40.6}
                                    : Vec{52.5, 42.2};
    p.Fill(Shape().Circle(hand, 1.7), Skin);
    p.Outline(Shape().Circle(hand, 1.7), 0.35, Ink);
    // The collar.
    p.Fill(Shape().Stroke(Path().MoveTo({25.2, 36.6}).QuadTo({cx, 43}, {45.8, 36.6}).Points(), 1.3),
           Gold);

    // Neck, head and face.
    p.Fill(Shape().RoundRect(33, 28, 38, 37, 1), Skin);
    const Shape head = Shape().Polygon(Path().Arc({cx, 23.5}, 5.1, 6.1, 0, 2 * Pi).Points());
    if (c.Rank == 11) // short hair peeping out under the cap
        p.Fill(Shape()
                   .Circle({cx, 22.5}, 6.3)
                   .Capsule({29.6, 22}, {30.2, 27}, 1.5)
                   .Capsule({41.4, 22}, {40.8, 27}, 1.5),
               c.Hair);
    p.Fill(head, Skin);
    p.Outline(head, 0.4, Ink);
    p.Fill(Shape().Circle({33.5, 23.2}, 0.6).Circle({37.5, 23.2}, 0.6), Ink);
    p.Fill(
        Shape().Capsule({32.4, 21.4}, {34.4, 21.1}, 0.3).Capsule({36.6, 21.1}, {38.6, 21.4}, 0.3),
        Ink);
    p.Fill(Shape().Stroke({{35.6, 23.8}, {35.2, 26.2}, {35.9, 26.3}}, 0.25), Rgb(0xB07850));
    if (c.Rank == 13) {
        // A full beard and a moustache.
        const Shape beard = Shape().Polygon(Path()
                                                .MoveTo({30.4, 25})
                                                .QuadTo({30.5, 32}, {cx, 34.5})
                                                .QuadTo({40.5, 32}, {40.6, 25})
                                                .QuadTo({cx, 29.5}, {30.4, 25})
                                                .Points());
        p.Fill(beard, c.Hair);
        p.Outline(beard, 0.35, Ink);
        p.Fill(Shape().Stroke(Path().MoveTo({32.8, 28.2}).QuadTo({cx, 26.8}, {38.2, 28.2}).Points(),
                              0.55),
               c.Hair);
    } else {
        p.Fill(
            Shape().Stroke(Path().MoveTo({34.2, 28}).QuadTo({cx, 28.9}, {36.8, 28}).Points(), 0.38),
            Rgb(0xB8323A));
        p.Fill(Shape().Circle({32.6, 26}, 0.9).Circle({38.4, 26}, 0.9), Rgb(0xF2A99A), 0.6);
    }

    // Headwear.
    if (c.Rank == 13) {
        const Shape crown = Shape().Polygon({{29, 18.5},
                                             {28.6, 11.5},
                                             {31.6, 14.8},
                                             {33.3, 9.6},
                                             {cx, 13.6},
                                             {37.7, 9.6},
                                             {39.4, 14.8},
                                             {42.4, 11.5},
                                             {42, 18.5}});
        p.Fill(crown, Gold);
        p.Outline(crown, 0.35, Ink);
        p.Fill(Shape()
                   .Circle({28.6, 11.5}, 0.8)
                   .Circle({33.3, 9.6}, 0.8)
                   .Circle({37.7, 9.6}, 0.8)
                   .Circle({42.4, 11.5}, 0.8),
               White);
        p.Fill(Shape().Circle({cx, 16.6}, 1.0), Red);
        p.Fill(Shape().Circle({31.8, 16.7}, 0.75).Circle({39.2, 16.7}, 0.75), Blue);
    } else if (c.Rank == 12) {
        const Shape tiara = Shape().Polygon(Path()
                                                .MoveTo({30, 18.3})
                                                .LineTo({30.3, 15.5})
                                                .QuadTo({32.5, 12.5}, {33.6, 15})
                                                .QuadTo({cx, 10.5}, {37.4, 15})
                                                .QuadTo({38.5, 12.5}, {40.7, 15.5})
                                                .LineTo({41, 18.3})
                                                .Points());
        p.Fill(tiara, Gold);
        p.Outline(tiara, 0.35, Ink);
        p.Fill(Shape().Circle({cx, 12.2}, 0.9).Circle({31.9, 13.6}, 0.7).Circle({39.1, 13.6}, 0.7),
               White);
        p.Fill(Shape().Circle({cx, 16.4}, 0.9), IsRed(c.Suit) ? Blue : Red);
    } else {
        const Shape cap = Shape().Polygon(Path().Arc({cx, 18}, 7.6, 4.4, Pi, 2 * Pi).Points());
        p.Fill(cap, c.Trim);
        p.Outline(cap, 0.35, Ink);
        p.Fill(Shape().Capsule({28.2, 18}, {42.8, 18}, 0.9), Gold);
        const Shape feather = Shape().Stroke(
            Path().MoveTo({40, 15}).CubicTo({42.5, 11.5}, {45.5, 10.6}, {48.2, 11.6}).Points(),
            1.1);
        p.Fill(feather, IsRed(c.Suit) ? Red : White);
        p.Outline(feather, 0.3, Ink);
    }

    // The suit in the frame's upper corner.
    p.Fill(Placed(SuitShape(c.Suit), {17.6, 15.4}, 7.0), suitInk);
}

void CourtCard(Painter& p, int rank, int suit) {
    const bool red = IsRed(suit);
    const Court court{rank, suit, red ? Red : Navy, red ? Blue : Red,
                      rank == 13   ? Rgb(0xEDEAE4)
                      : rank == 12 ? Rgb(0xC98A2E)
                                   : Rgb(0x6B4423)};
    const Shape frame = Shape().RoundRect(FrameL, FrameT, FrameR, FrameB, 1.2);
    p.Fill(frame, Rgb(0xFFF8E6));
    p.ClipTo(FrameL, FrameT, FrameR, Middle.y);
    CourtHalf(p, court);
    p.ClipTo(FrameL, Middle.y, FrameR, FrameB);
    p.SetExtra(Turned);
    CourtHalf(p, court);
    p.SetExtra({});
    p.NoClip();
    // The frame's edge and the line between the two halves are drawn last, over both.
    p.Outline(frame, 0.7, SuitColor(suit));
    p.Fill(Shape().Capsule({FrameL + 0.5, Middle.y}, {FrameR - 0.5, Middle.y}, 0.3),
           SuitColor(suit));
}

// ---- Backs ---------------------------------------------------------------------------

void Back(Painter& p, int design) {
    CardFace(p);
    const Shape panel = Shape().RoundRect(4.2, 4.2, DesignW - 4.2, DesignH - 4.2, 2.6);
    p.ShadeBack(panel, design);
    const Color frames[] = {Rgb(0x173A78), Rgb(0x7E0E1E), Rgb(0xE8C547),
                            Rgb(0xE6B230), Rgb(0x0C5250), Rgb(0xF2CF55),
                            Rgb(0xB34700), Rgb(0x3E0A17), Rgb(0xC62828)};
    p.Outline(panel, 0.8, frames[design]);
}

// ---- Empty slots and markers ---------------------------------------------------------

void Slot(Painter& p) {
    p.Fill(CardOutline(), SlotFace);
}

void SlotWithEdge(Painter& p) {
    Slot(p);
    p.Outline(CardOutline(1.0), 0.8, SlotEdge);
}

void RankMarker(Painter& p, int rank) {
    SlotWithEdge(p);
    double width = 0;
    const double height = 30;
    const Shape text = TextShape(RankText(rank), height, 0.13, width);
    p.Fill(text.Transformed(Affine::Translate(Middle.x - width / 2, Middle.y - height / 2)),
           SlotInk);
}

void ClickMarker(Painter& p) {
    SlotWithEdge(p);
    const double r = 14;
    const double a0 = -Pi / 2 + 0.55, a1 = 1.5 * Pi - 0.15;
    p.Fill(Shape().Stroke(Path().Arc(Middle, r, r, a0, a1).Points(), 1.8), SlotInk);
    // The arrow head at the end of the arc, pointing along it.
    const Vec end{Middle.x + r * std::cos(a1), Middle.y + r * std::sin(a1)};
    const Vec along{-std::sin(a1), std::cos(a1)}, out{std::cos(a1), std::sin(a1)};
    p.Fill(Shape().Polygon({end + along * 5.5, end + out * 5, end - out * 5}), SlotInk);
}

void SpecialRuleMarker(Painter& p) {
    SlotWithEdge(p);
    std::vector<Vec> star;
    for (int i = 0; i < 10; ++i) {
        const double a = -Pi / 2 + i * Pi / 5, r = i % 2 == 0 ? 15 : 6.2;
        star.push_back({Middle.x + r * std::cos(a), Middle.y + r * std::sin(a)});
    }
    p.Fill(Shape().Polygon(star), SlotInk);
}

void AnyCardMarker(Painter& p) {
    SlotWithEdge(p);
    Shape all;
    const Vec at[] = {{25, 37}, {46, 37}, {25, 59}, {46, 59}};
    const int suits[] = {0, 3, 1, 2};
    for (int i = 0; i < 4; ++i) all.Add(Placed(SuitShape(suits[i]), at[i], 15));
    p.Fill(all, SlotInk);
}

} // namespace

void DrawCell(Canvas& canvas, int cell, int x, int y, int w, int h) {
    CanvasTarget target(canvas);
    DrawCell(target, cell, x, y, w, h);
}

void DrawCell(Target& target, int cell, int x, int y, int w, int h) {
    Painter p(target, x, y, w, h);
    if (cell < 52) {
        const int suit = cell / 13, rank = cell % 13 + 1;
        CardFace(p);
        if (rank == 1)
            AceCard(p, suit);
        else if (rank <= 10)
            NumberCard(p, rank, suit);
        else
            CourtCard(p, rank, suit);
        Indices(p, rank, suit);
    } else if (cell < 65) {
        RankMarker(p, cell - 52 + 1);
    } else if (cell < 74) {
        Back(p, cell - 65);
    } else if (cell == 74) {
        Slot(p);
    } else if (cell == 75) {
        ClickMarker(p);
    } else if (cell == 76) {
        SpecialRuleMarker(p);
    } else {
        AnyCardMarker(p);
    }
}

// ---- The small single form -----------------------------------------------------------

namespace {

Shape SmallOutline(const Canvas& c, double inset = 0) {
    return Shape().RoundRect(inset, inset, c.Width() - inset, c.Height() - inset, 2.2 - inset);
}

} // namespace

void DrawSmallFace(Canvas& canvas, int code) {
    const int suit = (code - 1) / 13, rank = (code - 1) % 13 + 1;
    canvas.Fill(SmallOutline(canvas), Edge);
    canvas.Fill(SmallOutline(canvas, 0.7), White);
    double width = 0;
    const double height = canvas.Height() * 0.36;
    const Shape text = TextShape(RankText(rank), height, 0.17, width);
    canvas.Fill(text.Transformed(Affine::Translate(2.2, 2.2)), SuitColor(suit));
    const double size = canvas.Height() * 0.4;
    canvas.Fill(Placed(SuitShape(suit),
                       {canvas.Width() - size * 0.5 - 1.8, canvas.Height() - size * 0.5 - 1.8},
                       size),
                SuitColor(suit));
}

void DrawSmallBack(Canvas& canvas) {
    canvas.Fill(SmallOutline(canvas), Edge);
    canvas.Fill(SmallOutline(canvas, 0.7), White);
    const Shape panel = Shape().RoundRect(2, 2, canvas.Width() - 2, canvas.Height() - 2, 1);
    canvas.Shade(panel, [](Vec q) { return BackPattern(0, {q.x * 2, q.y * 2}); });
}

void DrawSmallBlank(Canvas& canvas) {
    canvas.Fill(SmallOutline(canvas), SlotFace);
}

} // namespace cards
