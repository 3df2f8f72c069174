// The explain mode of the rule readers: a rule text read by its grammar without cards,
// against the piles and the rule functions of a loaded game, telling the first place
// where it stops reading as written (a character no form begins with, a form left open,
// a reference that names no pile, text that is never read) and the warnings met before
// it. The checker (davav-check) speaks with it; a game being played never asks.
//
// Each reader explains its own part of the grammar beside the code that plays it:
// ExplainPattern (rules/pattern.cpp), ExplainMoveRule and ExplainConditions
// (rules/moverule.cpp), ExplainActions (rules/actions.cpp), ExplainWin (rules/win.cpp) and
// ExplainCall (rules/registry.cpp), all on the one TExplain of the text.
#pragma once
#include "model/notes.h"

#include <cstdint>
#include <string>
#include <string_view>

class TTable;

enum class TRuleText { DropRule, TakeRule, MoveActions, ClickActions, Win };

// The name of the text's field, as designers know it ("DropRule", "WIN").
const char* RuleTextName(TRuleText kind);

// Explains text (absent: nothing to tell) as a text of kind in the game loaded into
// table; at most one error, the first, and the warnings before it.
TTextNotes ExplainRuleText(TRuleText kind, const char* text, const TTable& table);

// The reading of one text being explained: the text, the read position At (an offset;
// the text ends at its size, as a zero-terminated text ends at its zero), and the notes.
class TExplain {
  public:
    TExplain(TRuleText kind, const char* text, const TTable& table, TTextNotes& notes);

    // A pile reference as ReadPileRef reads it at At: [sign] [count] letter [number].
    struct TRef {
        bool Found = false;    // a letter was read
        bool Consumed = false; // a sign or a count was read, whether or not a letter followed
        char Letter = 0;
        uint16_t Number = 0;
        uint16_t Count = 0;
        size_t Begin = 0, End = 0;
    };
    TRef ReadRef();

    char Peek() const { return CharAt(At); }
    char CharAt(size_t i) const { return i < Text.size() ? Text[i] : '\0'; }
    bool AtEnd() const { return At >= Text.size(); }
    // The next "|" from from on, or the end of the text.
    size_t AlternativeEnd(size_t from) const;
    // The next section end from from on.
    size_t SectionEnd(size_t from) const;

    // An error about the text from from up to to; false, for the caller to return.
    bool Fail(size_t from, size_t to, std::string reason);
    void Warn(size_t from, size_t to, std::string reason);

    // What the game's piles are: a pile of this letter, and one whose number is number
    // modulo 256 (0 then names none), as references resolve.
    bool HasLetter(char letter) const;
    bool HasPile(char letter, uint16_t number) const;
    // A reference of a condition or a source list: without a number it stands for every
    // pile of its letter. False (with the error) when it names no pile.
    bool NamesPiles(const TRef& ref);

    const TRuleText Kind;
    const std::string_view Text;
    const TTable& Table;
    size_t At = 0;
    std::string RunsWarned; // letters whose conditions were already found to miss piles

  private:
    TTextNotes& Notes;
};
