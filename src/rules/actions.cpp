// Automatic actions: the MoveActions run after a move and the ClickActions run by a click,
// read into steps for play to carry out.
#include "rules/actions.h"

#include "model/table.h"
#include "rules/moverule.h"
#include "rules/pattern.h"

#include <climits>

namespace {

void SkipAlternative(TReadPos& pos) {
    while (!pos.AtEnd() && pos.Peek() != '|') pos.Skip();
    pos.Skip();
}

bool IsAction(char c) {
    return c == '<' || c == '>' || c == '*' || c == '^';
}

int16_t CardsOf(uint16_t count) {
    return count < 1 ? 1 : (count > SHRT_MAX ? SHRT_MAX : int16_t(count));
}

} // namespace

// actions     -> alternative { "|" alternative }
// alternative -> pattern { condition } [ ":" [ sources ] { action } ] ...
// action      -> "<" ref { ref } | ">" ref { ref } | "*" ref | "^" ref
// A reference that names no pile ends its group; a shuffle or turn of no pile is no step.
bool TActionReader::Next(TActionStep& step) {
    uint16_t count = 0;
    int16_t sign = 0;
    if (Phase == TPhase::Group) {
        // The references of a group follow one another directly.
        if (TPile* pile = ResolvePileRef(Owner, Pos, count, sign)) {
            step = {GroupKind, pile, CardsOf(count), sign};
            return true;
        }
        Phase = TPhase::Actions;
    }
    for (;;) {
        if (Phase != TPhase::Actions) {
            if (Phase == TPhase::Over || Did || Pos.AtEnd()) {
                Phase = TPhase::Over;
                return false;
            }
            if (!StartAlternative()) continue;
            Phase = TPhase::Actions;
        }
        const char action = Pos.Peek();
        if (!IsAction(action)) {
            SkipAlternative(Pos);
            Phase = TPhase::Alternatives;
            continue;
        }
        Pos.Skip();
        TPile* pile = ResolvePileRef(Owner, Pos, count, sign);
        if (!pile) continue;
        if (action == '*' || action == '^') {
            step = {action == '*' ? TActionKind::Shuffle : TActionKind::Turn, pile, 1, sign};
            return true;
        }
        GroupKind = action == '<' ? TActionKind::Pull : TActionKind::Push;
        Phase = TPhase::Group;
        step = {GroupKind, pile, CardsOf(count), sign};
        return true;
    }
}

// The pile pattern and conditions against the owner as it stands; then ":" and the
// source list. True when the alternative's actions are to be read; an alternative that
// matches without ":" ends the run, done, with no turn.
bool TActionReader::StartAlternative() {
    TurnOver = Limited && IsTurnOver(Pos.At);
    if ((TurnOver && TurnsUsedUp(Owner)) || !MatchChain(Owner, nullptr, Owner.Top, false, Pos) ||
        !CheckConditions(Owner, Pos, nullptr)) {
        SkipAlternative(Pos);
        return false;
    }
    if (Pos.Peek() != ':') {
        Did = true;
        TurnOver = false;
        SkipAlternative(Pos);
        return false;
    }
    Pos.Skip();
    if (CheckSources(Pos, Other, 0)) return true;
    SkipAlternative(Pos);
    return false;
}

// "!" followed by a section end: the pile pattern is "!" alone, whatever conditions
// follow it.
bool IsTurnOver(const char* text) {
    return text && text[0] == '!' && IsSectionEnd(text[1]);
}

bool TurnsUsedUp(const TPile& pile) {
    return pile.TurnLimit != NoTurnLimit && pile.Turns >= pile.TurnLimit;
}
