#include "play/keyboard.h"

#include "model/table.h"
#include "platform/keys.h"
#include "play/pointer.h"

#include <cstdlib>

namespace {

int Distance(const TPile* p, int x, int y) {
    return std::abs(p->X - x) + std::abs(p->Y - y);
}

bool InDirection(uint16_t key, int dx, int dy) {
    switch (key) {
    case VK_LEFT:
        return dx < 0;
    case VK_RIGHT:
        return dx > 0;
    case VK_UP:
        return dy < 0;
    case VK_DOWN:
        return dy > 0;
    default:
        return false;
    }
}

} // namespace

bool MovePointerByKey(TTable& table, uint16_t key, POINT& point) {
    if (!table.Piles) return false;
    TPile* current = PileAt(table.Piles, point.x, point.y);
    TPile* target = nullptr;
    TCard* card = nullptr;
    if (current && current->Top && (current->StepX != 0 || current->StepY != 0) &&
        (key == VK_PRIOR || key == VK_NEXT)) {
        target = current;
        card = current->Top->HitCard(point.x, point.y);
        if (card && key == VK_PRIOR && card->Below) card = card->Below;
        if (card && key == VK_NEXT && card->Above) card = card->Above;
    } else {
        int x = point.x, y = point.y;
        if (current) {
            x = current->X;
            y = current->Y;
        }
        for (TPile* p = table.Piles; p; p = p->Next) {
            if (p == current) continue;
            if (target && Distance(p, x, y) >= Distance(target, x, y)) continue;
            if (InDirection(key, p->X - x, p->Y - y)) target = p;
        }
        if (!target) target = current;
    }
    if (!target) return false;
    if (!card) card = target->Top;
    // Where a press finds the card (or the empty base), also when another pile covers the
    // point a player aims at.
    if (POINT reached{}; PressPoint(table, *target, card, reached)) {
        point = reached;
        return true;
    }
    if (!card) {
        point.x = int16_t(target->X + target->Width / 2);
        point.y = int16_t(target->Y + target->Height / 2);
        return true;
    }
    point = VisiblePoint(card);
    return true;
}

POINT VisiblePoint(const TCard* card) {
    int x = card->X + card->Width / 2;
    int y = card->Y + card->Height / 2;
    if (const TCard* above = card->Above) {
        // Into the strip of the card that the card above leaves visible.
        if (card->X < above->X)
            x = (card->X + above->X) / 2;
        else if (card->X > above->X)
            x = (card->X + above->X) / 2 + card->Width;
        else if (card->Y < above->Y)
            y = (card->Y + above->Y) / 2;
        else if (card->Y > above->Y)
            y = (card->Y + above->Y) / 2 + card->Height;
    }
    return {int16_t(x), int16_t(y)};
}
