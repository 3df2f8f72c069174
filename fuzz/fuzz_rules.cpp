// Feeds arbitrary rule texts to the move-rule check (as a drop and as a take), to the
// condition and source readers, and to the empty-pile marker, on a small fixed table with
// a chain held from one pile. The text is copied into a buffer of exactly its length plus
// the terminating zero, so that any read past the end is caught; the readers only read, so
// the table must keep passing the model's integrity check.
#include "integrity_check.h"
#include "model/card.h"
#include "model/pile.h"
#include "model/pilefields.h"
#include "model/table.h"
#include "rules/actions.h"
#include "rules/explain.h"
#include "rules/marker.h"
#include "rules/moverule.h"
#include "rules/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

uint8_t Answer(const char* args, int16_t prev, int16_t cur) {
    return args[0] != '\0' && (prev + cur) % 2 == 0;
}

TCard* Chain(TTable& table, std::initializer_list<int16_t> codes) {
    TCard* top = nullptr;
    for (int16_t code : codes) {
        TCard* c = table.NewCard(code, 0, 0);
        c->Below = top;
        if (top) top->Above = c;
        top = c;
    }
    return top;
}

struct TFixture {
    TRuleRegistry Functions;
    TTable Table;
    TCard* Moving = nullptr; // bottom card of the chain of three held from S1
    TCard* MovingTop = nullptr;
    TPile* Target = nullptr;
    TPile* Source = nullptr;
    TPile* Empty = nullptr;

    TPile* Add(const char* key, std::initializer_list<int16_t> codes) {
        char value[] = "0 0";
        TPile* pile = TPile::Create(&Table, key, value);
        pile->Top = codes.size() ? Chain(Table, codes) : nullptr;
        pile->Count = int16_t(codes.size());
        Table.AddPile(pile);
        return pile;
    }

    TFixture() {
        Functions.AddBuiltins();
        Functions.Add("ANSWER", Answer);
        Table.Functions = &Functions;
        // Keys in section order; face-down cards are negative codes.
        Target = Add("T1", {-10, 25, 11});
        Add("T2", {-40, -41, 42});
        Empty = Add("F1", {});
        Add("F2", {1, 2, 3});
        Source = Add("W1", {13, 26});
        TPile* dragging = Add("S1", {-5});
        Add("a1", {52});
        Add("X255", {7});
        MovingTop = Chain(Table, {12, 24, 10});
        Moving = MovingTop->ChainBottom();
        // The moving chain is held from S1, as a press holds it.
        Table.DragPile = dragging;
        dragging->Dragged = MovingTop;
        dragging->Grabbed = Moving;
        CheckTable(Table, "as built");
    }
};

TFixture& Fixture() {
    static TFixture* fixture = new TFixture; // lives for the whole run
    return *fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFixture& f = Fixture();
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    const char* rule = text.get();

    // A drop onto a pile with cards and onto an empty one, with a source pile.
    CheckMoveRule(*f.Target, rule, f.Source, f.Moving, f.Target->Top);
    CheckMoveRule(*f.Empty, rule, f.Source, f.Moving, nullptr);
    // Takes: the top card, a card from the middle, the bottom card.
    TCard* top = f.Target->Top;
    CheckMoveRule(*f.Target, rule, nullptr, top, top->Below);
    CheckMoveRule(*f.Target, rule, nullptr, top->Below, top->Below->Below);
    TCard* bottom = top->ChainBottom();
    CheckMoveRule(*f.Target, rule, nullptr, bottom, nullptr);

    // The readers the action texts share, at the start of the text.
    TReadPos pos(rule);
    CheckConditions(*f.Target, pos, f.Moving);
    pos = TReadPos(rule);
    CheckSources(pos, f.Source, 3);

    // The explain mode of every reader, as the checker asks it; and the text as a LayoutSpec
    // and a DealSpec.
    for (TRuleText kind : {TRuleText::DropRule, TRuleText::TakeRule, TRuleText::MoveActions,
                           TRuleText::ClickActions, TRuleText::Win})
        ExplainRuleText(kind, rule, f.Table);
    TTextNotes notes;
    ReadLayoutSpec(rule, &notes, TurnsOver(rule));
    TDealReader deal(rule, &notes);
    for (TDealItem item; deal.Next(item);) {
    }

    // The marker, with the text as drop rule and as click actions.
    const std::string savedDrop = f.Empty->DropRule;
    const std::string savedClick = f.Empty->ClickActions;
    f.Empty->DropRule = text.get();
    EmptyPileMarker(*f.Empty);
    f.Empty->DropRule.clear();
    f.Empty->ClickActions = text.get();
    EmptyPileMarker(*f.Empty);
    f.Empty->DropRule = savedDrop;
    f.Empty->ClickActions = savedClick;
    CheckTable(f.Table, "after the readers");
    return 0;
}
