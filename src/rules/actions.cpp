// Automatic actions: the MoveActions run after a move and the ClickActions run by a click,
// read into steps for play to carry out.
#include "rules/actions.h"

#include "model/table.h"
#include "rules/explain.h"
#include "rules/moverule.h"
#include "rules/pattern.h"

#include <climits>
#include <cstring>

namespace {

void SkipAlternative(TReadPos& pos) {
    while (!pos.AtEnd() && pos.Peek() != '|') pos.Skip();
    pos.Skip();
}

// What may follow the ":" of an action text: a pull or push of one or more pile
// references one directly after another, a shuffle or turn of exactly one.
struct TActionForm {
    char C;
    TActionKind Kind;
    bool Group;
    const char* What; // for the explain mode's messages
};
constexpr TActionForm ActionForms[] = {
    {'<', TActionKind::Pull, true, "pull"},
    {'>', TActionKind::Push, true, "push"},
    {'*', TActionKind::Shuffle, false, "shuffle"},
    {'^', TActionKind::Turn, false, "turn"},
};

const TActionForm* ActionOf(char c) {
    for (const TActionForm& form : ActionForms)
        if (form.C == c) return &form;
    return nullptr;
}

int16_t CardsOf(uint16_t count) {
    return count < 1 ? 1 : (count > SHRT_MAX ? SHRT_MAX : int16_t(count));
}

} // namespace

// actions     -> alternative { "|" alternative }
// alternative -> pattern { condition } [ ":" [ sources ] { action } ] ...
// action      -> "<" ref { ref } | ">" ref { ref } | "*" ref | "^" ref
// A reference that names no pile ends its group; a shuffle or turn of no pile is no step.
bool TActionReader::Read(TActionStep& step) {
    if (Phase == TPhase::Group) {
        if (Pending) {
            step = {GroupKind, Pending, CardsOf(PendingCount), PendingSign};
            LookAhead(true);
            return true;
        }
        Phase = TPhase::Actions;
    }
    uint16_t count = 0;
    int16_t sign = 0;
    for (;;) {
        if (Phase != TPhase::Actions) {
            if (Phase == TPhase::Over || Did || Pos.AtEnd()) {
                Phase = TPhase::Over;
                return false;
            }
            if (!StartAlternative()) continue;
            Phase = TPhase::Actions;
        }
        const TActionForm* form = ActionOf(Pos.Peek());
        if (!form) {
            SkipAlternative(Pos);
            Phase = TPhase::Alternatives;
            continue;
        }
        Pos.Skip();
        TPile* pile = ResolvePileRef(Owner, Pos, count, sign);
        if (!pile) continue;
        step = {form->Kind, pile, form->Group ? CardsOf(count) : int16_t(1), sign};
        if (form->Group) {
            GroupKind = form->Kind;
            Phase = TPhase::Group;
        }
        LookAhead(form->Group);
        return true;
    }
}

// The references of a group follow one another directly; one that names no pile ends it.
// The alternative ends with the step just given when neither a reference nor an action
// follows.
void TActionReader::LookAhead(bool group) {
    Pending = group ? ResolvePileRef(Owner, Pos, PendingCount, PendingSign) : nullptr;
    Last = !Pending && !ActionOf(Pos.Peek());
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

bool TurnsOver(const char* clickActions) {
    for (const char* p = clickActions; p;) {
        if (IsTurnOver(p)) return true;
        p = std::strchr(p, '|');
        if (p) ++p;
    }
    return false;
}

// ---- The explain mode ----

namespace {

// actions -> { action }
// action  -> "<" pileref { pileref } | ">" pileref { pileref } | "*" pileref | "^" pileref
bool ExplainActionList(TExplain& e, int& count) {
    while (const TActionForm* form = e.AtEnd() ? nullptr : ActionOf(e.Peek())) {
        const size_t start = e.At;
        ++e.At;
        bool first = true;
        for (;;) {
            const size_t refStart = e.At;
            const TExplain::TRef ref = e.ReadRef();
            if (!ref.Found) {
                if (first)
                    return e.Fail(start, e.At + 1, std::string(form->What) + " without a pile");
                if (ref.Consumed)
                    return e.Fail(refStart, e.At + 1, "sign or count without a pile after it");
                break;
            }
            if (ref.Number == 0)
                return e.Fail(ref.Begin, ref.End,
                              "pile reference without a number names no pile in an action");
            if (!e.HasPile(ref.Letter, ref.Number))
                return e.Fail(ref.Begin, ref.End, "no such pile in this game");
            if (!first && e.CharAt(refStart) == '*')
                e.Warn(refStart, ref.End,
                       "'*' inside a group of references is the sign of the next one, not a "
                       "shuffle");
            first = false;
            if (!form->Group) break;
        }
        ++count;
    }
    return true;
}

} // namespace

// actions     -> alternative { "|" alternative }
// alternative -> pilepattern conditions [ ":" [sources] { action } ]
bool ExplainActions(TExplain& e) {
    while (!e.AtEnd()) {
        const size_t start = e.At;
        const size_t end = e.AlternativeEnd(start);
        // An empty alternative matches every time and ends the run with nothing done.
        if (start == end)
            return e.Fail(start, e.AlternativeEnd(start + 1),
                          "empty alternative always holds and ends the run: the alternatives "
                          "after it are never tried");
        if (!ExplainPattern(e, false) || !ExplainConditions(e, false)) return false;
        if (e.Peek() == ':') {
            ++e.At;
            if (e.Peek() == '[' &&
                !ExplainSources(e, e.Kind == TRuleText::ClickActions
                                       ? "an alternative with a source list never holds in "
                                         "ClickActions: a click has no other pile"
                                       : nullptr))
                return false;
            int count = 0;
            if (!ExplainActionList(e, count)) return false;
            if (count == 0 && (e.AtEnd() || e.Peek() == '|'))
                e.Warn(start, end, "':' without an action: the alternative does nothing");
        }
        if (!e.AtEnd() && e.Peek() != '|')
            return e.Fail(e.At, end, "text after the actions is never read");
        if (!e.AtEnd()) ++e.At;
    }
    return true;
}
