// Automatic actions: the MoveActions run after a move and the ClickActions run by a click.
// An action text pulls cards from other piles, pushes cards to them, shuffles a pile or
// turns a pile's top card. The rules read the text into steps; play carries them out
// (RunActions in play/move.h), so that the rules never move a card themselves.
//
// The reading depends on what the steps did, so it goes one step at a time: each
// alternative's pattern and conditions are read against the table as the steps before
// left it, and an alternative that did nothing gives way to the next.
#pragma once
#include "model/pile.h"
#include "rules/readpos.h"

#include <cstdint>

enum class TActionKind : uint8_t {
    Pull,    // "<": Count cards, one at a time, from Pile onto the owner
    Push,    // ">": Count cards, one at a time, from the owner onto Pile
    Shuffle, // "*": Pile's cards shuffled in place
    Turn,    // "^": Pile's top card turned in place
};

struct TActionStep {
    TActionKind Kind = TActionKind::Pull;
    TPile* Pile = nullptr; // the pile the step names; never none
    int16_t Count = 1;     // pulls and pushes: 1 upward
    int16_t Sign = 0;      // the face each card gets: 1 up, -1 down, 0 as it lies (turn: over)
};

// The reading of one action text of owner, with other as the pile a move came from.
//
//   TActionReader reader(owner, text, other, false);
//   TActionStep step;
//   while (reader.Next(step)) reader.Carried(CarryOut(step));
//
// Runs the first alternative that does something (or that matches without ":"). With
// turns (ClickActions), an alternative whose pile pattern is "!" alone turns the owner
// over: under option R, once TurnLimit turns are used such alternatives are passed over
// as if they did not match, and CountsTurn() tells the caller to count one.
class TActionReader {
  public:
    TActionReader(const TPile& owner, const char* text, const TPile* other, bool turns)
        : Owner(owner), Other(other), Pos(text), Limited(turns && owner.TurnLimit != NoTurnLimit),
          Phase(text ? TPhase::Alternatives : TPhase::Over) {}

    // The next step, as the text and the table stand now; false when the run is over.
    bool Next(TActionStep& step) { return Phase != TPhase::Over && Read(step); }
    // What carrying out the step Next gave did: a pull or push from a pile with cards, a
    // shuffle of a pile with cards, or a turn that changed a face. After the last step of
    // an alternative that did something the run is over.
    void Carried(bool did) {
        Did = Did || did;
        if (Did && Last) Phase = TPhase::Over;
    }

    // Whether the run did something (or matched an alternative without ":").
    bool Done() const { return Did; }
    // Whether the alternative that did something turns the owner over under option R.
    bool CountsTurn() const { return Did && TurnOver; }

  private:
    enum class TPhase : uint8_t { Alternatives, Actions, Group, Over };
    bool Read(TActionStep& step);
    bool StartAlternative();
    void LookAhead(bool group);

    const TPile& Owner;
    const TPile* Other;
    TReadPos Pos;
    const bool Limited; // turn-overs are counted against a limit
    TPhase Phase;
    bool Did = false;
    bool TurnOver = false;
    TActionKind GroupKind = TActionKind::Pull; // of the "<" or ">" being read
    // The group's next reference, read ahead (references name the same piles whatever
    // the cards do), and whether the step given last is the alternative's last.
    TPile* Pending = nullptr;
    uint16_t PendingCount = 0;
    int16_t PendingSign = 0;
    bool Last = false;
};

// Whether a ClickActions alternative that begins at text turns its pile over: its pile
// pattern is "!" alone.
bool IsTurnOver(const char* text);

// Whether some alternative of a ClickActions text turns its pile over.
bool TurnsOver(const char* clickActions);

// The explain mode (rules/explain.h): a MoveActions or ClickActions text (e.Kind) read
// whole. False when it tells an error.
class TExplain;
bool ExplainActions(TExplain& e);

// Whether the pile has used up the turns its option R allows.
bool TurnsUsedUp(const TPile& pile);
