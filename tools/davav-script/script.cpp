#include "script.h"

#include "draw/cardset.h"
#include "draw/paint.h"
#include "model/game.h"
#include "model/notation.h"
#include "model/table.h"
#include "platform/keys.h"
#include "platform/module.h"
#include "platform/user.h"
#include "play/keyboard.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "rules/registry.h"
#include "rules/win.h"
#include "search/hint.h"
#include "search/solver.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace runner {

namespace {

// The keys that MovePointerByKey gives a meaning of their own; every other name stands for
// a key without one.
struct TKeyName {
    const char* Name;
    uint16_t Code;
};
constexpr TKeyName KeyNames[] = {
    {"PRIOR", VK_PRIOR}, {"NEXT", VK_NEXT},   {"LEFT", VK_LEFT},
    {"UP", VK_UP},       {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN},
};
constexpr uint16_t KeyWithoutMeaning = VK_SHIFT;

// A script line that cannot be read: what is wrong, and the text it is wrong about.
struct TLineError {
    std::string Message, Near;
};

// The cards of a pile from its bottom card up.
std::vector<TCard*> BottomFirst(const TPile* pile) {
    std::vector<TCard*> cards;
    for (TCard* card = pile->Top; card; card = card->Below) cards.push_back(card);
    return {cards.rbegin(), cards.rend()};
}

// The middle of a pile's top card, or of its base when it is empty.
POINT TopPoint(const TPile* pile) {
    if (pile->Top) return VisiblePoint(pile->Top);
    return {int16_t(pile->X + pile->Width / 2), int16_t(pile->Y + pile->Height / 2)};
}

class TRunner {
  public:
    TRunner(const TScriptOptions& options, std::ostream& out) : Options(options), Out(out) {}

    // False, with the reason in Problem, when the run cannot start.
    bool Start();
    std::string Problem;
    // Carries out one line's words; throws TLineError when they cannot be read.
    void Command(const std::vector<std::string>& words, const std::string& rest);

  private:
    static void Expect(const std::vector<std::string>& words, size_t count,
                       const std::string& usage);
    static int16_t Number(const std::string& word);
    TPile* Pile(const std::string& word);
    // A pile, optionally with ":K", as the point a player would press there.
    POINT PilePoint(const std::string& word);

    void Game(const std::string& name);
    void Shuffle();
    static int32_t DealNumber(const std::string& word);
    static size_t Positions(const std::string& word);

  public:
    // Keeps the key of the position the table is in, for the hints.
    void NoteSeen();

  private:
    void Dump();
    void Where(TPile* pile);
    void Png(const std::string& file);

    const TScriptOptions& Options;
    std::ostream& Out;
    // The rule functions of the definition file's game set, which the table plays.
    TRuleRegistry Functions;
    TTable Table;
    POINT Pointer;
    // The next shuffle is the first since the dice were seeded with the run's seed: it
    // deals deal number Seed.
    bool FreshSeed = true;
    // The positions of this game the table has been in, for the hints.
    std::unordered_set<uint64_t> Seen;
    const TPile* SeenGame = nullptr;
};

bool TRunner::Start() {
    Table.Random.Seed(Options.Seed);
    // Further definition files, card sets and plug-ins are found beside the main
    // definition file; the rule functions are those the program would have.
    std::error_code error;
    std::filesystem::path ini = std::filesystem::absolute(Options.IniPath, error);
    SetProgramDirectory(ini.parent_path().string() + "/");
    LoadRuleFunctions(Functions, Options.IniPath);
    Table.Functions = &Functions;
    Table.SetCardSize(Options.CardWidth, Options.CardHeight);
    if (!Options.CardSet.empty() && !LoadCardSet(Table, Options.CardSet.c_str())) {
        Problem = "cannot load the card set '" + Options.CardSet +
                  "' (card sets are found beside the definition file)";
        return false;
    }
    Table.Resize(Options.ClientWidth, Options.ClientHeight);
    return true;
}

void TRunner::Expect(const std::vector<std::string>& words, size_t count,
                     const std::string& usage) {
    if (words.size() < count) throw TLineError{"missing operand: " + usage, words.back()};
    if (words.size() > count) throw TLineError{"too many operands: " + usage, words[count]};
}

int16_t TRunner::Number(const std::string& word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || at != end || value < INT16_MIN || value > INT16_MAX)
        throw TLineError{"expected a number", word};
    return int16_t(value);
}

// A letter and an optional number (0 or none: any number), found as the rules find piles.
TPile* TRunner::Pile(const std::string& word) {
    const bool letter =
        !word.empty() && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
    int number = 0;
    if (letter && word.size() > 1) {
        const char* end = word.data() + word.size();
        auto [at, error] = std::from_chars(word.data() + 1, end, number);
        if (error != std::errc() || at != end || number < 0 || number > 255)
            throw TLineError{"expected a pile name", word};
    }
    if (!letter) throw TLineError{"expected a pile name", word};
    TPile* pile = Table.FindPile(word[0], uint8_t(number));
    if (!pile) throw TLineError{"no such pile", word};
    return pile;
}

POINT TRunner::PilePoint(const std::string& word) {
    const size_t colon = word.find(':');
    TPile* pile = Pile(word.substr(0, colon));
    TCard* card = pile->Top;
    if (colon != std::string::npos) {
        const int16_t k = Number(word.substr(colon + 1));
        const std::vector<TCard*> cards = BottomFirst(pile);
        if (k < 1 || size_t(k) > cards.size()) throw TLineError{"no such card", word};
        card = cards[size_t(k) - 1];
    }
    // Where a press finds the card, when another pile covers the point a player aims at.
    POINT point{};
    if (PressPoint(Table, *pile, card, point)) return point;
    return card ? VisiblePoint(card) : TopPoint(pile);
}

void TRunner::Command(const std::vector<std::string>& words, const std::string& rest) {
    const std::string& verb = words[0];
    if (verb == "game") {
        if (rest.empty()) throw TLineError{"missing operand: game NAME", verb};
        CancelPress(Table);
        Game(rest);
    } else if (verb == "new" || verb == "redeal" || verb == "undo" || verb == "redo") {
        Expect(words, 1, verb);
        // As the window's commands do: a press in progress ends first, its chain put back,
        // so that no command moves or destroys the cards it holds.
        CancelPress(Table);
        if (verb == "undo" || verb == "redo") {
            if (!(verb == "undo" ? Undo(Table) : Redo(Table))) Out << "beep\n";
            return;
        }
        if (verb == "new") Shuffle();
        Table.DealGame();
    } else if (verb == "deal") {
        Expect(words, 2, "deal N");
        const int32_t n = DealNumber(words[1]);
        CancelPress(Table);
        Table.ShuffleDeal(n);
        FreshSeed = false;
        Table.DealGame();
    } else if (verb == "moves") {
        Expect(words, 1, "moves");
        CancelPress(Table);
        TSearchGame game(Table);
        for (const TMove& move : LegalMoves(game)) Out << MoveText(game, move) << '\n';
    } else if (verb == "hint") {
        Expect(words, 1, "hint");
        CancelPress(Table);
        TSearchGame game(Table);
        const std::optional<TMove> move = Hint(game, Seen);
        Out << (move ? MoveText(game, *move) : "no moves") << '\n';
    } else if (verb == "solve") {
        if (words.size() > 2) throw TLineError{"too many operands: solve [N]", words[2]};
        TSolveOptions options;
        if (words.size() == 2) options.MaxPositions = Positions(words[1]);
        CancelPress(Table);
        TSearchGame game(Table);
        const TSolveResult result = Solve(game, options);
        if (result.Outcome == TSolveOutcome::Solved) {
            Out << "solved " << result.Moves.size() << '\n';
            for (const TMove& move : result.Moves) Out << MoveText(game, move) << '\n';
        } else if (result.Outcome == TSolveOutcome::Unsolvable) {
            Out << "unsolvable\n";
        } else {
            Out << "gave up after " << result.Positions << " positions\n";
        }
    } else if (verb == "won") {
        Expect(words, 1, "won");
        Out << (GameWon(Table) ? "won" : "not won") << '\n';
    } else if (verb == "down" || verb == "move" || verb == "up") {
        Expect(words, 3, verb + " X Y");
        Pointer = {Number(words[1]), Number(words[2])};
        if (verb == "down")
            PointerDown(Table, Pointer.x, Pointer.y);
        else if (verb == "move")
            PointerMove(Table, Pointer.x, Pointer.y);
        else
            PointerUp(Table, Pointer.x, Pointer.y);
    } else if (verb == "click") {
        Expect(words, 2, "click P[:K]");
        Pointer = PilePoint(words[1]);
        PointerDown(Table, Pointer.x, Pointer.y);
        PointerUp(Table, Pointer.x, Pointer.y);
    } else if (verb == "drag") {
        Expect(words, 3, "drag P[:K] Q");
        const POINT from = PilePoint(words[1]);
        TPile* to = Pile(words[2]);
        Pointer = from;
        PointerDown(Table, Pointer.x, Pointer.y);
        // The destination's top card as it lies once the chain has been taken up, at a
        // point where the release finds that pile.
        if (!DropPoint(Table, *to, Pointer)) Pointer = TopPoint(to);
        PointerMove(Table, Pointer.x, Pointer.y);
        PointerUp(Table, Pointer.x, Pointer.y);
    } else if (verb == "key") {
        Expect(words, 2, "key NAME");
        uint16_t code = KeyWithoutMeaning;
        for (const TKeyName& key : KeyNames)
            if (words[1] == key.Name) code = key.Code;
        MovePointerByKey(Table, code, Pointer);
        // Moving the system pointer reports a pointer move, which a held chain follows.
        PointerMove(Table, Pointer.x, Pointer.y);
    } else if (verb == "space") {
        Expect(words, 2, "space down|up");
        if (words[1] == "down")
            PointerDown(Table, Pointer.x, Pointer.y);
        else if (words[1] == "up")
            PointerUp(Table, Pointer.x, Pointer.y);
        else
            throw TLineError{"expected down or up", words[1]};
    } else if (verb == "pointer") {
        Expect(words, 3, "pointer X Y");
        Pointer = {Number(words[1]), Number(words[2])};
    } else if (verb == "resize") {
        Expect(words, 3, "resize W H");
        const int16_t w = Number(words[1]), h = Number(words[2]);
        Table.Resize(w, h);
    } else if (verb == "dump") {
        Expect(words, 1, "dump");
        Dump();
    } else if (verb == "where") {
        Expect(words, 2, "where P");
        Where(Pile(words[1]));
    } else if (verb == "png") {
        if (rest.empty()) throw TLineError{"missing operand: png FILE", verb};
        Png(rest);
    } else {
        throw TLineError{"unknown command", verb};
    }
}

void TRunner::Game(const std::string& label) {
    // As the Games menu does with a label: the first '&' only marks the mnemonic.
    std::string name = label;
    if (const size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
    const std::vector<std::string> files = ReadGameFiles(Options.IniPath);
    if (FindGame(Table, Options.IniPath, files, name.c_str()) == NoGameLoaded) {
        Out << "no game\n";
        return;
    }
    Shuffle();
    Table.DealGame();
}

void TRunner::Shuffle() {
    // The first shuffle after the seed is that deal; later ones go on with the dice.
    if (FreshSeed && Options.Seed >= 1 && Options.Seed <= uint64_t(INT32_MAX))
        Table.ShuffleDeal(int32_t(Options.Seed));
    else
        Table.ShuffleDeck();
    FreshSeed = false;
}

size_t TRunner::Positions(const std::string& word) {
    uint64_t value = 0;
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || at != end || value < 1)
        throw TLineError{"expected a number of positions", word};
    return size_t(value);
}

void TRunner::NoteSeen() {
    if (!Table.Piles || Table.DragPile) return;
    if (Table.Piles != SeenGame) {
        Seen.clear();
        SeenGame = Table.Piles;
    }
    TSearchGame game(Table);
    Seen.insert(PositionKey(Table, game.Keys));
}

int32_t TRunner::DealNumber(const std::string& word) {
    int32_t value = 0;
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || at != end || value < 1)
        throw TLineError{"expected a deal number from 1 to 2147483647", word};
    return value;
}

void TRunner::Dump() {
    Out << DumpPiles(Table);
}

void TRunner::Where(TPile* pile) {
    Out << PileName(*pile) << ' ' << pile->X << ' ' << pile->Y << ' ' << pile->StepX << ' '
        << pile->StepY << ' ' << pile->Count << ':';
    for (const TCard* card : BottomFirst(pile)) Out << ' ' << card->X << ',' << card->Y;
    Out << '\n';
}

void TRunner::Png(const std::string& file) {
    TWnd window;
    window.SetClientSize(Table.ClientWidth, Table.ClientHeight);
    HDC dc = GetDC(&window);
    RECT all;
    SetRect(all, 0, 0, Table.ClientWidth, Table.ClientHeight);
    PaintTable(Table, dc, all);
    ReleaseDC(&window, dc);
    if (!window.Surface.Bits || !SavePng(*window.Surface.Bits, file))
        throw TLineError{"cannot write the picture", file};
}

// The words of a line without its comment, and the text after the first word.
std::vector<std::string> SplitLine(const std::string& line, std::string& rest) {
    const std::string text = line.substr(0, line.find('#'));
    std::istringstream words(text);
    std::vector<std::string> result;
    for (std::string word; words >> word;) result.push_back(word);
    rest.clear();
    if (!result.empty()) {
        const size_t start = text.find(result[0]) + result[0].size();
        const size_t first = text.find_first_not_of(" \t\r", start);
        if (first != std::string::npos)
            rest = text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
    }
    return result;
}

} // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              const TScriptOptions& options) {
    TRunner runner(options, out);
    if (!runner.Start()) {
        err << "davav-script: " << runner.Problem << "\n";
        return ScriptError;
    }
    std::string line, rest;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> words = SplitLine(line, rest);
        if (words.empty()) continue;
        try {
            runner.Command(words, rest);
            runner.NoteSeen();
        } catch (const TLineError& error) {
            out.flush();
            err << options.ScriptName << ':' << number << ": " << error.Message << " near '"
                << error.Near << "'\n";
            return ScriptError;
        }
    }
    return ScriptOk;
}

} // namespace runner
