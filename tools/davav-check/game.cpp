// Checks of a game section: its keys, the six fields of every pile, the deal as a whole and
// the layout at the classic card size.
#include "checks.h"

#include "model/notation.h"
#include "model/pilefields.h"
#include "model/table.h"
#include "platform/profile.h"
#include "rules/actions.h"
#include "rules/explain.h"
#include "util/text.h"

#include <algorithm>
#include <map>
#include <set>

namespace check {

namespace {

// As the program reads a game section.
constexpr int KeyListCapacity = 1024;
constexpr int ValueCapacity = 1024;
constexpr int HelpCapacity = 256;
constexpr int CardsPerDeck = 52;
constexpr int MaxDecks = 4;

const char* const FieldNames[FieldCount] = {"LayoutSpec", "DealSpec",    "DropRule",
                                            "TakeRule",   "MoveActions", "ClickActions"};
constexpr TRuleText RuleKinds[] = {TRuleText::DropRule, TRuleText::TakeRule, TRuleText::MoveActions,
                                   TRuleText::ClickActions};

// The items of a DealSpec as the deal reads them.
std::vector<TDealItem> DealItems(const std::string& text, TTextNotes* notes = nullptr) {
    std::vector<TDealItem> items;
    TDealReader reader(text.c_str(), notes);
    for (TDealItem item; reader.Next(item);) items.push_back(item);
    return items;
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool InWindow(const TRect& r) {
    return r.Left >= 0 && r.Top >= 0 && r.Right <= FirstWindowWidth &&
           r.Bottom <= FirstWindowHeight;
}

std::string PileName(const TPileView& pile) {
    return std::string(1, pile.Letter) + std::to_string(pile.Number);
}

std::string Lines(int line) {
    return "(line " + std::to_string(line) + ")";
}

// Why the pile constructor makes no pile of a key: the wording of the engine's rule.
std::string WhyNoPile(const std::string& key, const std::string& value) {
    size_t p = 1;
    while (p < key.size() && (key[p] < '0' || key[p] > '9')) ++p;
    if (p >= key.size()) return "no pile number after its letter";
    const char* digits = key.c_str() + p;
    if ((util::ReadDecimal(digits) & 0xFF) == 0) return "its pile number is 0 modulo 256";
    if (value.empty() || value[0] == ',') return "its LayoutSpec is empty";
    return "no pile";
}

struct TSectionCheck {
    TReport& Report;
    const TDefinitionFile& File;
    const TSectionLines& Section;
    const TGameView& Game;
    std::map<std::string, int> LineOf; // key name -> line

    void Error(int line, const std::string& message) { Report.Error(File.Name, line, message); }
    void Warning(int line, const std::string& message) { Report.Warning(File.Name, line, message); }
    // A rule text of kind, read by the engine's reader in its explain mode.
    void RuleText(int line, TRuleText kind, const std::string& text) {
        ReportNotes(Report, File.Name, line, RuleTextName(kind), text.c_str(),
                    ExplainRuleText(kind, text.c_str(), *Game.Table));
    }
    int Line(const TPileView& pile) const {
        auto it = LineOf.find(pile.Key);
        return it == LineOf.end() ? 0 : it->second;
    }
    std::string Value(const TKeyLine& key, int capacity) const {
        return profile::ReadString(Section.Name.c_str(), key.Name.c_str(), "", capacity, File.Path);
    }

    void Keys();
    void Decks(const TKeyLine& key);
    void Help(const TKeyLine& key, bool pileHelp);
    void Pile(const TPileView& pile);
    void SamePiles();
    void Deal();
    void Places();
    void Fans();
};

// Every key of the section, as the program reads it.
void TSectionCheck::Keys() {
    const size_t seen = profile::ReadKeys(Section.Name.c_str(), KeyListCapacity, File.Path).size();
    if (seen < Section.Keys.size())
        Warning(Section.Keys[seen].Line,
                "the key names of this section take more than 1024 characters: this key and "
                "the ones after it are never read");
    std::map<std::string, const TPileView*> piles;
    for (const TPileView& p : Game.Piles) piles[p.Key] = &p;
    for (size_t i = 0; i < seen && i < Section.Keys.size(); ++i) {
        const TKeyLine& key = Section.Keys[i];
        const std::string folded = util::UpperAscii(key.Name);
        if (folded == "DECKS") {
            Decks(key);
        } else if (folded == "WIN") {
            const std::string value = Value(key, ValueCapacity);
            if (!value.empty()) RuleText(key.Line, TRuleText::Win, value);
        } else if (folded == "HELP") {
            Help(key, false);
        } else if (folded.size() == 6 && folded.starts_with("HELP_")) {
            Help(key, true);
        } else if (auto it = piles.find(key.Name); it != piles.end()) {
            if (key.Value.size() > size_t(ValueCapacity))
                Warning(key.Line, "the value is longer than 1024 characters: it is cut there" +
                                      Near(key.Value.substr(ValueCapacity)));
            Pile(*it->second);
        } else {
            Warning(key.Line, "makes no pile (" + WhyNoPile(key.Name, Value(key, ValueCapacity)) +
                                  ") and is no other key of a game section (DECKS, WIN, HELP, "
                                  "HELP_ and a letter)");
        }
    }
}

// DECKS -> digits { anything }: one to four decks.
void TSectionCheck::Decks(const TKeyLine& key) {
    const std::string value = Value(key, ValueCapacity);
    const char* p = value.c_str();
    const int decks = util::ReadDecimal(p);
    if (p == value.c_str())
        Warning(key.Line, "DECKS without a number: one deck" + Near(value));
    else if (decks > MaxDecks)
        Warning(key.Line,
                "DECKS above 4: the game is dealt from 4 decks (208 cards)" + Near(value));
}

// HELP and HELP_ letter -> title "," text
void TSectionCheck::Help(const TKeyLine& key, bool pileHelp) {
    if (key.Value.size() > size_t(HelpCapacity))
        Warning(key.Line, "instructions longer than 256 characters are cut there" +
                              Near(key.Value.substr(HelpCapacity)));
    const std::string value = Value(key, HelpCapacity);
    const size_t comma = value.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == value.size())
        Warning(key.Line,
                "shows nothing: instructions are a title, a comma and a text" + Near(value));
    if (pileHelp) {
        const char letter = util::UpperAscii(key.Name[5]);
        const bool used =
            std::any_of(Game.Piles.begin(), Game.Piles.end(),
                        [&](const TPileView& p) { return util::UpperAscii(p.Letter) == letter; });
        if (!used)
            Warning(key.Line,
                    "no pile has this letter: the instructions are never shown" + Near(key.Name));
    }
}

// The six fields of one pile.
void TSectionCheck::Pile(const TPileView& pile) {
    const int line = Line(pile);
    const std::string& layout = pile.Texts[LayoutField];
    TTextNotes notes;
    ReadLayoutSpec(layout.c_str(), &notes, TurnsOver(pile.Texts[ClickField].c_str()));
    ReportNotes(Report, File.Name, line, FieldNames[LayoutField], layout.c_str(), notes);
    // The DealSpec's items are read again for the deal as a whole; its own faults here.
    notes.clear();
    DealItems(pile.Texts[DealField], &notes);
    ReportNotes(Report, File.Name, line, FieldNames[DealField], pile.Texts[DealField].c_str(),
                notes);
    for (int f = DropField; f <= ClickField; ++f)
        if (!pile.Texts[f].empty()) RuleText(line, RuleKinds[f - DropField], pile.Texts[f]);
}

// Two keys with the same letter and number make two piles; rule texts find the later.
void TSectionCheck::SamePiles() {
    for (size_t i = 0; i < Game.Piles.size(); ++i)
        for (size_t j = i + 1; j < Game.Piles.size(); ++j) {
            const TPileView& a = Game.Piles[i];
            const TPileView& b = Game.Piles[j];
            if (a.Letter != b.Letter || a.Number != b.Number) continue;
            Warning(Line(a), "pile " + PileName(a) + " is made again by the key " + b.Key + " " +
                                 Lines(Line(b)) + ": rule texts reach only that one");
            break;
        }
}

// The deal of every pile in key order, against the decks: a named card can be dealt as
// often as there are decks, and the deck holds DeckSize cards in all.
void TSectionCheck::Deal() {
    const int copies = Game.DeckSize / CardsPerDeck;
    int left = Game.DeckSize;
    int random = 0; // cards dealt from the top of the deck so far
    int asked = 0;
    int taken[53] = {};
    int ranOutAt = 0;
    for (const TPileView& pile : Game.Piles) {
        const int line = Line(pile);
        int dealt = 0;
        const std::string& text = pile.Texts[DealField];
        for (const TDealItem& item : DealItems(text)) {
            const std::string written = text.substr(item.Begin, item.End - item.Begin);
            if (item.Card != 0) {
                ++asked;
                if (taken[item.Card] >= copies) {
                    Error(line, "DealSpec: asks for the " + CardText(item.Card) +
                                    " more often than " + std::to_string(copies) +
                                    (copies == 1 ? " deck holds it" : " decks hold it") +
                                    ": it is dealt nothing" + Near(written));
                    continue;
                }
                if (left == 0) {
                    if (!ranOutAt) ranOutAt = line;
                    continue;
                }
                if (random > 0 && random >= copies - taken[item.Card])
                    Warning(line, "DealSpec: the " + CardText(item.Card) + " may be missing: the " +
                                      std::to_string(random) +
                                      " cards dealt from the deck before it can hold every copy" +
                                      Near(written));
                ++taken[item.Card];
                --left;
                ++dealt;
                continue;
            }
            asked += item.Count;
            const int n = std::min(item.Count, left);
            if (n < item.Count && !ranOutAt) ranOutAt = line;
            left -= n;
            random += n;
            dealt += n;
        }
        if (dealt > pile.MaxCards)
            Warning(line, "DealSpec: deals " + std::to_string(dealt) +
                              " cards to a pile that holds " + std::to_string(pile.MaxCards) +
                              ": the rest are lost to the deal");
    }
    if (ranOutAt)
        Warning(ranOutAt, "DealSpec: the piles ask for " + std::to_string(asked) +
                              " cards and the deck holds " + std::to_string(Game.DeckSize) +
                              ": from this pile on, piles get fewer cards than they ask for");
}

// Card places at the classic size: inside the window, and not hiding one another.
void TSectionCheck::Places() {
    const std::string window =
        std::to_string(FirstWindowWidth) + " x " + std::to_string(FirstWindowHeight) + " window";
    for (const TPileView& p : Game.Piles)
        if (!InWindow(p.Place))
            Warning(Line(p), "pile " + PileName(p) + " lies outside the " + window + " at " +
                                 std::to_string(p.Place.Left) + "," + std::to_string(p.Place.Top));
    for (size_t i = 0; i < Game.Piles.size(); ++i)
        for (size_t j = i + 1; j < Game.Piles.size(); ++j) {
            const TPileView& below = Game.Piles[i]; // the later key is drawn on top
            const TPileView& above = Game.Piles[j];
            if (!Overlap(below.Place, above.Place)) continue;
            const std::string other = "pile " + PileName(below) + " " + Lines(Line(below));
            if (below.Hidden || above.Hidden) {
                Warning(Line(above), "pile " + PileName(above) + " overlaps " + other +
                                         ", and a hidden pile still takes presses where its "
                                         "cards lie");
                continue;
            }
            // Piles may overlap by a strip, as the cards of a fan do; the corner where a
            // card shows its rank and suit must stay visible.
            const TRect& b = below.Place;
            const TRect corner{b.Left, b.Top, b.Left + (b.Right - b.Left) / 4,
                               b.Top + (b.Bottom - b.Top) / 4};
            if (Overlap(corner, above.Place))
                Warning(Line(above), "pile " + PileName(above) + " covers the corner of " + other +
                                         ", where its cards show their rank and suit");
        }
}

// The fans as dealt: a fan that reaches another pile, or beyond the window.
void TSectionCheck::Fans() {
    std::set<std::pair<size_t, size_t>> told;
    for (size_t i = 0; i < Game.Piles.size(); ++i) {
        const TPileView& p = Game.Piles[i];
        if (p.Dealt < 2 || (p.FanX == 0 && p.FanY == 0)) continue;
        const std::string fan =
            "the fan of pile " + PileName(p) + " as dealt (" + std::to_string(p.Dealt) + " cards)";
        for (size_t j = 0; j < Game.Piles.size(); ++j) {
            const TPileView& q = Game.Piles[j];
            if (j == i || Overlap(p.Place, q.Place)) continue;
            if (!Overlap(p.Cards, q.Dealt ? q.Cards : q.Place)) continue;
            if (!told.insert({std::min(i, j), std::max(i, j)}).second) continue;
            Warning(Line(p), fan + " reaches pile " + PileName(q) + " " + Lines(Line(q)));
        }
        if (InWindow(p.Place) && !InWindow(p.Cards))
            Warning(Line(p), fan + " reaches beyond the " + std::to_string(FirstWindowWidth) +
                                 " x " + std::to_string(FirstWindowHeight) + " window");
    }
}

} // namespace

void CheckGameSection(TReport& report, const TDefinitionFile& file, const TSectionLines& section,
                      const TGameView& game) {
    TSectionCheck c{report, file, section, game, {}};
    for (const TKeyLine& key : section.Keys) c.LineOf.emplace(key.Name, key.Line);
    c.Keys();
    c.SamePiles();
    c.Deal();
    c.Places();
    c.Fans();
}

void ReportNotes(TReport& report, const TFileName& file, int line, const std::string& field,
                 std::string_view text, const TTextNotes& notes) {
    for (const TTextNote& note : notes)
        report.Add(file, line, note.Error ? TSeverity::Error : TSeverity::Warning,
                   field + ": " + note.Reason + Where(text, note.Begin, note.End));
}

void ReportIgnoredLines(TReport& report, const TDefinitionFile& file) {
    using profile::TPassedLine;
    for (const TPassedLine& line : file.Lines.Passed) {
        switch (line.Kind) {
        case TPassedLine::OutsideSection:
            report.Warning(file.Name, line.Line,
                           "line before the first section is never read" + Near(line.Name));
            break;
        case TPassedLine::NotAKey:
            report.Warning(file.Name, line.Line,
                           "line is neither a section, a key nor a comment: never read" +
                               Near(line.Name));
            break;
        case TPassedLine::EmptyName:
            report.Warning(file.Name, line.Line,
                           "key without a name is never read" + Near(line.Name));
            break;
        case TPassedLine::RepeatedKey:
            report.Warning(file.Name, line.Line,
                           "key " + line.Name + " is also on line " +
                               std::to_string(line.FirstLine) +
                               ", which is the one read: this one is never read");
            break;
        case TPassedLine::RepeatedSection:
            report.Warning(file.Name, line.Line,
                           "section [" + line.Name + "] is also on line " +
                               std::to_string(line.FirstLine) +
                               ", which is the one read: this one and its keys are never read");
            break;
        }
    }
}

} // namespace check
