// The explain mode's reading state and its entry, which hands each kind of text to the
// reader of its grammar.
#include "rules/explain.h"

#include "model/table.h"
#include "rules/actions.h"
#include "rules/moverule.h"
#include "rules/pattern.h"
#include "rules/readpos.h"
#include "rules/win.h"

const char* RuleTextName(TRuleText kind) {
    switch (kind) {
    case TRuleText::DropRule:
        return "DropRule";
    case TRuleText::TakeRule:
        return "TakeRule";
    case TRuleText::MoveActions:
        return "MoveActions";
    case TRuleText::ClickActions:
        return "ClickActions";
    case TRuleText::Win:
        return "WIN";
    }
    return "";
}

TTextNotes ExplainRuleText(TRuleText kind, const char* text, const TTable& table) {
    TTextNotes notes;
    if (!text) return notes;
    TExplain e(kind, text, table, notes);
    switch (kind) {
    case TRuleText::DropRule:
    case TRuleText::TakeRule:
        ExplainMoveRule(e);
        break;
    case TRuleText::MoveActions:
    case TRuleText::ClickActions:
        ExplainActions(e);
        break;
    case TRuleText::Win:
        ExplainWin(e);
        break;
    }
    return notes;
}

TExplain::TExplain(TRuleText kind, const char* text, const TTable& table, TTextNotes& notes)
    : Kind(kind), Text(text), Table(table), Notes(notes) {}

TExplain::TRef TExplain::ReadRef() {
    TRef ref;
    ref.Begin = At;
    TReadPos pos(Text.data());
    pos.At = Text.data() + At;
    int16_t sign = 0;
    ref.Found = ReadPileRef(pos, ref.Letter, ref.Number, ref.Count, sign);
    At = size_t(pos.At - Text.data());
    ref.Consumed = At != ref.Begin;
    ref.End = At;
    return ref;
}

size_t TExplain::AlternativeEnd(size_t from) const {
    const size_t bar = Text.find('|', from);
    return bar == std::string_view::npos ? Text.size() : bar;
}

size_t TExplain::SectionEnd(size_t from) const {
    size_t i = from;
    while (i < Text.size() && !IsSectionEnd(Text[i])) ++i;
    return i;
}

bool TExplain::Fail(size_t from, size_t to, std::string reason) {
    Notes.push_back({true, from, to, std::move(reason)});
    return false;
}

void TExplain::Warn(size_t from, size_t to, std::string reason) {
    Notes.push_back({false, from, to, std::move(reason)});
}

bool TExplain::HasLetter(char letter) const {
    return Table.FindPile(letter, 0) != nullptr;
}

bool TExplain::HasPile(char letter, uint16_t number) const {
    const uint8_t low = uint8_t(number & 0xFF);
    return low != 0 && Table.FindPile(letter, low) != nullptr;
}

bool TExplain::NamesPiles(const TRef& ref) {
    if (ref.Number == 0) {
        if (!HasLetter(ref.Letter)) return Fail(ref.Begin, ref.End, "no pile has this letter");
        return true;
    }
    if (!HasPile(ref.Letter, ref.Number))
        return Fail(ref.Begin, ref.End, "no such pile in this game");
    return true;
}
