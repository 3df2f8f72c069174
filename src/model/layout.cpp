// Pile layout and fanning: where piles lie on the table, how far their fans may reach and
// where their cards go.
//
// LayoutSpec -> x [direction y {option}]
//   x, y      -> digits                     tenths of a grid unit; no digit reads 0
//   direction -> any one character          R r L l D d U u fan the pile, any other does not
//   option    -> 'M' digits                 MaxCards := the number (no digit: 0)
//              | 'm' digits                 read, no effect
//              | 'I'                        HideWhenEmpty
//              | 'U'                        Hidden
//              | 'R' digits                 TurnLimit := the number (no digit: 0)
//              | 'V' digits                 FanCards := the number (no digit: 0)
//              | any other character        skipped
//
// Every number is read in 16 bits, and every stored value is a signed 16-bit number but
// the turn limit and the count of fanned cards, which keep the whole reading (0..65535);
// sums, products and quotients are worked out in 32 bits with division truncating toward
// zero, and only the result is stored.
#include "model/pile.h"
#include "model/pilefields.h"
#include "model/table.h"
#include "util/text.h"

namespace {

// Fans keep this many pixels free before the window's edge and before the next pile.
constexpr int RoomMargin = 2;
// A compressed fan never puts cards closer than this.
constexpr int MinStep = 2;

int Abs(int v) {
    return v < 0 ? -v : v;
}

// The nominal offset from one card to the next for a direction character.
void FanOf(char direction, int16_t width, int16_t height, int16_t& fanX, int16_t& fanY) {
    fanX = 0;
    fanY = 0;
    switch (direction) {
    case 'R':
        fanX = int16_t(width / 4);
        break;
    case 'r':
        fanX = int16_t(width / 6);
        break;
    case 'L':
        fanX = int16_t(-width / 4);
        break;
    case 'l':
        fanX = int16_t(-width / 6);
        break;
    case 'D':
        fanY = int16_t(height / 4);
        break;
    case 'd':
        fanY = int16_t(height / 6);
        break;
    case 'U':
        fanY = int16_t(-height / 4);
        break;
    case 'u':
        fanY = int16_t(-height / 6);
        break;
    default:
        break;
    }
}

// Reads one pile's LayoutSpec (see the grammar above) and sets its place, card size,
// fan, options and nominal steps. An absent or empty text leaves the pile as it is.
void LayoutOne(TPile& pile) {
    if (pile.LayoutSpec.empty()) return;
    TTable& table = *pile.Table;
    const TLayoutSpec layout = ReadLayoutSpec(pile.LayoutSpec.c_str());
    pile.Flags = layout.Flags;
    pile.TurnLimit = layout.TurnLimit;
    pile.FanCards = layout.FanCards;
    if (layout.SetsMaxCards) pile.MaxCards = layout.MaxCards;
    int16_t x = layout.X;
    int16_t y = layout.Y;
    table.GridToPixels(x, y);
    pile.X = x;
    pile.Y = y;
    table.CardSize(pile.Width, pile.Height);
    FanOf(layout.Direction, pile.Width, pile.Height, pile.FanX, pile.FanY);
    pile.StepX = pile.FanX;
    pile.StepY = pile.FanY;
}

// Digits as the layout reads them, in 16 bits; how many there were, and whether the
// number as written fits (at most five digits, at most 65535).
struct TNumber {
    uint16_t Value = 0;
    size_t Digits = 0;
    bool Fits = true;
};

// number -> digits   (value * 10 + digit, wrapping in 16 bits as util::ReadDecimal)
TNumber ReadNumber(const char*& p) {
    constexpr uint32_t Largest = 65535;
    constexpr size_t MaxDigits = 5;
    uint32_t whole = 0;
    TNumber n;
    for (; *p >= '0' && *p <= '9'; ++p, ++n.Digits) {
        n.Value = uint16_t(n.Value * 10 + (*p - '0'));
        if (whole <= Largest) whole = whole * 10 + uint32_t(*p - '0');
    }
    n.Fits = n.Digits <= MaxDigits && whole <= Largest;
    return n;
}

// The options that take a number, and what a missing number makes of them.
struct TNumbered {
    char Option;
    const char* Missing; // nullptr: nothing to tell
};
constexpr TNumbered NumberedOptions[] = {
    {'M', "'M' without a number: the pile takes no card"},
    {'m', nullptr},
    {'R', "'R' without a number: the pile is never turned over"},
    {'V', "'V' without a number: no card is fanned"},
};

} // namespace

// With notes, every option is told of where its number reads otherwise than written; a
// skipped character once per text.
TLayoutSpec ReadLayoutSpec(const char* text, TTextNotes* notes, bool turnsOver) {
    TLayoutSpec layout;
    const char* p = text;
    auto note = [&](bool error, const char* from, const char* to, const char* reason) {
        if (notes) notes->push_back({error, size_t(from - text), size_t(to - text), reason});
    };
    layout.X = int16_t(ReadNumber(p).Value);
    if (*p == '\0') return layout;
    layout.Direction = *p++;
    layout.Y = int16_t(ReadNumber(p).Value);
    bool warnedSkipped = false;
    while (*p != '\0') {
        const char* at = p;
        const char option = *p++;
        const TNumbered* numbered = nullptr;
        for (const TNumbered& n : NumberedOptions)
            if (n.Option == option) numbered = &n;
        if (!numbered) {
            if (option == 'I')
                layout.Flags |= HideWhenEmpty;
            else if (option == 'U')
                layout.Flags |= Hidden;
            else if (!warnedSkipped) {
                note(false, at, at + std::char_traits<char>::length(at),
                     "not an option (M, m, I, U, R, V): skipped");
                warnedSkipped = true;
            }
            continue;
        }
        const TNumber n = ReadNumber(p);
        if (option == 'M') {
            layout.SetsMaxCards = true;
            layout.MaxCards = int16_t(n.Value);
        } else if (option == 'R') {
            layout.TurnLimit = n.Value;
        } else if (option == 'V') {
            layout.FanCards = n.Value;
        }
        if (!notes) continue;
        if (n.Digits == 0) {
            if (numbered->Missing) note(false, at, p, numbered->Missing);
        } else if (!n.Fits) {
            if (option != 'm')
                note(true, at, p, "number above 65535: the layout reads it modulo 65536");
        } else if (option == 'V' && n.Value < 2) {
            note(false, at, p, "'V' below 2 fans nothing: the top card lies on the pile's place");
        }
        if (option == 'R' && !turnsOver)
            note(false, at, p,
                 "'R' limits nothing: no ClickActions alternative has the pile pattern '!' that "
                 "turns the pile over");
        if (option == 'V' && !FansCards(layout.Direction))
            note(false, at, p, "'V' on a pile that does not fan: it has no effect");
    }
    return layout;
}

bool FansCards(char direction) {
    int16_t x = 0, y = 0;
    FanOf(direction, 24, 24, x, y);
    return x != 0 || y != 0;
}

namespace {

// Q shares rows with P when their card places overlap vertically (P's bottom edge may
// touch Q's top edge); likewise columns.
bool SharesRows(const TPile& p, const TPile& q) {
    return q.Y + q.Height > p.Y && p.Y + p.Height >= q.Y;
}
bool SharesColumns(const TPile& p, const TPile& q) {
    return q.X + q.Width > p.X && p.X + p.Width >= q.X;
}

// The room of one pile against the window's size and the card places of every other pile
// of the table. The four directions are deliberately not mirror images of each other:
// right counts a neighbour 2 pixels off, down only one 3 pixels off, and left and up
// reach to 2 pixels short of the neighbour's near (left or top) edge.
void MeasureOne(TPile& p, int16_t clientWidth, int16_t clientHeight) {
    const TPile* head = p.Table->Piles;
    int roomX = 0;
    int roomY = 0;
    if (p.FanX > 0) {
        const int right = p.X + p.Width;
        roomX = util::Max(0, clientWidth - right - RoomMargin);
        for (const TPile* q = head; q; q = q->Next)
            if (q != &p && SharesRows(p, *q) && q->X > right + 1)
                roomX = util::Min(roomX, q->X - right - RoomMargin);
    } else if (p.FanX < 0) {
        roomX = util::Min(0, RoomMargin - p.X);
        for (const TPile* q = head; q; q = q->Next)
            if (q != &p && SharesRows(p, *q) && q->X < p.X - 2)
                roomX = util::Max(roomX, q->X - p.X + RoomMargin);
    } else if (p.FanY > 0) {
        const int bottom = p.Y + p.Height;
        roomY = util::Max(0, clientHeight - bottom - RoomMargin);
        for (const TPile* q = head; q; q = q->Next)
            if (q != &p && SharesColumns(p, *q) && q->Y > bottom + 2)
                roomY = util::Min(roomY, q->Y - bottom - RoomMargin);
    } else if (p.FanY < 0) {
        roomY = util::Min(0, RoomMargin - p.Y);
        for (const TPile* q = head; q; q = q->Next)
            if (q != &p && SharesColumns(p, *q) && q->Y < p.Y - 2)
                roomY = util::Max(roomY, q->Y - p.Y + RoomMargin);
    }
    // Each bound lies between 0 and a value that is itself a 16-bit coordinate distance
    // within range, so the result fits.
    p.RoomX = int16_t(roomX);
    p.RoomY = int16_t(roomY);
}

// Whether the top n + 1 cards lie on the steps of the fan. Below a fan of the top cards
// only, the top card may lie in place while the others have to move up one place: the
// card under the fan has just joined it.
bool FanInPlace(const TPile& p, int n) {
    const TCard* card = p.Top;
    for (int k = n; k >= 0 && card; --k, card = card->Below)
        if (card->X != p.X + k * p.StepX || card->Y != p.Y + k * p.StepY) return false;
    return true;
}

// Compresses one pile's steps to its room and places its cards; true when they were
// placed, false for an empty pile or one whose top card already lies where it belongs
// (relay places them all the same).
// Only the top FanCards cards are fanned: the room is shared among them, and the cards
// below them lie squared on the pile's place, under the first fanned card.
bool ArrangeOne(TPile& p, bool relay = false) {
    if (p.Top == nullptr) return false;
    int count = 0;
    for (TCard* c = p.Top; c; c = c->Below) ++count;
    p.Count = int16_t(count);
    const int fanned = p.FanCards == FanEveryCard ? count : util::Min(count, p.FanCards);
    const int squared = count - fanned;
    const int n = fanned > 0 ? fanned - 1 : 0;

    // n is at least 1 in either compressed branch: with n = 0 neither product exceeds a
    // room, so the divisions below never divide by 0 (and the fan there is not 0).
    if (Abs(n * p.FanX) > Abs(p.RoomX)) {
        int stepX = p.RoomX / n;
        if (Abs(stepX) < MinStep) stepX = MinStep * p.FanX / Abs(p.FanX);
        p.StepX = int16_t(stepX);
        p.StepY = int16_t(p.FanY * stepX / p.FanX);
    } else if (Abs(n * p.FanY) > Abs(p.RoomY)) {
        int stepY = p.RoomY / n;
        if (Abs(stepY) < MinStep) stepY = MinStep * p.FanY / Abs(p.FanY);
        p.StepY = int16_t(stepY);
        p.StepX = int16_t(p.FanX * stepY / p.FanY);
    } else {
        p.StepX = p.FanX;
        p.StepY = p.FanY;
    }

    const int16_t topX = int16_t(p.X + n * p.StepX);
    const int16_t topY = int16_t(p.Y + n * p.StepY);
    if (!relay && (p.StepX != 0 || p.StepY != 0) && p.Top->X == topX && p.Top->Y == topY &&
        (squared == 0 || FanInPlace(p, n)))
        return false;

    TCard* card = p.Top->ChainBottom();
    int16_t x = p.X;
    int16_t y = p.Y;
    for (int i = 1;; ++i) {
        card->Place(x, y);
        if (card->Above == nullptr) break;
        card = card->Above;
        if (i > squared) {
            x = int16_t(x + p.StepX);
            y = int16_t(y + p.StepY);
        }
    }
    return true;
}

} // namespace

void TPile::Layout() {
    for (TPile* p = this; p; p = p->Next) LayoutOne(*p);
}

void TPile::MeasureRoom(int16_t clientWidth, int16_t clientHeight) {
    for (TPile* p = this; p; p = p->Next) MeasureOne(*p, clientWidth, clientHeight);
}

// Arrange(all): this pile only, or this pile and every pile after it. The result is this
// pile's, except that it is always true when all is set and another pile follows.
void TPile::Relay() {
    ArrangeOne(*this, true);
}

bool TPile::Arrange(bool all) {
    bool placed = ArrangeOne(*this);
    if (!all) return placed;
    for (TPile* p = Next; p; p = p->Next) {
        ArrangeOne(*p);
        placed = true;
    }
    return placed;
}

// Position 0 lies one margin (the unit minus the card size) from the left or top edge;
// each further 10 tenths move one whole unit.
void TTable::GridToPixels(int16_t& x, int16_t& y) const {
    x = int16_t(x * UnitX / 10 + UnitX - CardWidth + OriginX);
    y = int16_t(y * UnitY / 10 + UnitY - CardHeight);
}

// right  = max over the piles of X + Width + FanX x (r - 1), then the margin;
// bottom = max over the piles of Y + Height + FanY x (r - 1), then the margin;
// r = the pile's cards, at least FitFanCards when it fans (right or down).
void TTable::Extent(int32_t& width, int32_t& height) const {
    width = height = 0;
    for (const TPile* p = Piles; p; p = p->Next) {
        if (p->Flags & Hidden) continue;
        const int32_t fanned = p->Count > FitFanCards ? p->Count : FitFanCards;
        const int32_t right = p->X + p->Width + (p->FanX > 0 ? p->FanX * (fanned - 1) : 0);
        const int32_t bottom = p->Y + p->Height + (p->FanY > 0 ? p->FanY * (fanned - 1) : 0);
        width = util::Max(width, right);
        height = util::Max(height, bottom);
    }
    width += UnitX - CardWidth;
    height += UnitY - CardHeight;
}

int16_t TTable::FitCardSize(int16_t clientWidth, int16_t clientHeight, int16_t aspectWidth,
                            int16_t aspectHeight) {
    if (!Piles || aspectWidth <= 0 || aspectHeight <= 0) return CardWidth;
    auto layAt = [&](int16_t width) {
        SetCardSize(width, int16_t(width * aspectHeight / aspectWidth));
        OriginX = 0;
        Piles->Layout();
    };
    auto fits = [&](int16_t width) {
        layAt(width);
        int32_t w = 0, h = 0;
        Extent(w, h);
        return w <= clientWidth && h <= clientHeight;
    };
    // The extent grows with the card size: the largest size that fits, found by halving.
    int16_t lo = MinFitCardWidth, hi = MaxFitCardWidth;
    if (!fits(lo)) {
        hi = lo;
    } else {
        while (lo < hi) {
            const int16_t mid = int16_t((lo + hi + 1) / 2);
            if (fits(mid))
                lo = mid;
            else
                hi = int16_t(mid - 1);
        }
    }
    layAt(lo);
    int32_t w = 0, h = 0;
    Extent(w, h);
    OriginX = int16_t(util::Max(0, (clientWidth - w) / 2));
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    Piles->Layout();
    Piles->MeasureRoom(clientWidth, clientHeight);
    Piles->Arrange(true);
    return lo;
}

// Records the new client size and lays out, measures and arranges every pile; false
// without piles, else the result of the arrange.
bool TTable::Resize(int16_t clientWidth, int16_t clientHeight) {
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    if (Piles == nullptr) return false;
    Piles->Layout();
    Piles->MeasureRoom(clientWidth, clientHeight);
    return Piles->Arrange(true);
}
