// The adapter between the checker and the engine's own API. When the engine's interfaces
// change, this file is the one to follow them.
#include "engine.h"

#include "draw/cardset.h"
#include "model/game.h"
#include "model/pile.h"
#include "model/table.h"
#include "platform/profile.h"
#include "util/text.h"

#include <memory>

namespace check::engine {

namespace {

// As LoadGame reads a game section.
constexpr int KeyListCapacity = 1024;
constexpr int ValueCapacity = 1024;
// Any seed gives the same counts unless a named card was already dealt at random.
constexpr int32_t DealSeed = 1;

void SetClassicSize(TTable& table) {
    table.SetCardSize(ClassicCardWidth, ClassicCardHeight);
    table.ClientWidth = FirstWindowWidth;
    table.ClientHeight = FirstWindowHeight;
}

} // namespace

bool LoadGame(const std::string& file, const std::string& section, const TRuleRegistry& functions,
              TGameView& game) {
    game = TGameView{};
    auto loaded = std::make_shared<TTable>();
    TTable& table = *loaded;
    table.Functions = &functions;
    SetClassicSize(table);
    if (!table.LoadGame(file, section.c_str())) return false;
    table.ShuffleDeal(DealSeed);
    table.DealGame();
    game.DeckSize = table.DeckSize;

    // The pile list holds the piles in the reverse order of the keys that made them.
    const std::vector<TPile*>& piles = table.KeyOrder();
    std::vector<std::string> keys;
    for (const std::string& key : profile::ReadKeys(section.c_str(), KeyListCapacity, file)) {
        if (util::EqualNoCase(key, "DECKS")) continue;
        std::string value =
            profile::ReadString(section.c_str(), key.c_str(), "", ValueCapacity, file);
        std::unique_ptr<TPile> made(TPile::Create(&table, key.c_str(), value.data()));
        if (made) keys.push_back(key);
    }
    if (keys.size() != piles.size()) return false; // the file changed under us

    for (size_t i = 0; i < piles.size(); ++i) {
        const TPile& p = *piles[i];
        TPileView view;
        view.Key = keys[i];
        view.Letter = p.Letter;
        view.Number = p.Number;
        const std::string* texts[FieldCount] = {&p.LayoutSpec, &p.DealSpec,    &p.DropRule,
                                                &p.TakeRule,   &p.MoveActions, &p.ClickActions};
        for (int f = 0; f < FieldCount; ++f) view.Texts[f] = *texts[f];
        view.Place = {p.X, p.Y, p.X + p.Width, p.Y + p.Height};
        view.FanX = p.FanX;
        view.FanY = p.FanY;
        view.MaxCards = p.MaxCards;
        view.Hidden = (p.Flags & Hidden) != 0;
        view.Dealt = p.Top ? p.Count : 0;
        view.Cards = view.Place;
        if (p.Top) {
            RECT r{};
            p.Top->ChainRect(r, true);
            view.Cards = {r.left, r.top, r.right, r.bottom};
        }
        game.Piles.push_back(std::move(view));
    }
    game.Table = std::move(loaded);
    return true;
}

TGameView NoPiles(const TRuleRegistry& functions) {
    TGameView game;
    auto table = std::make_shared<TTable>();
    table->Functions = &functions;
    game.Table = std::move(table);
    return game;
}

std::vector<std::string> GameFiles(const std::string& mainFile) {
    return ReadGameFiles(mainFile);
}

int FindGame(const std::string& mainFile, const std::vector<std::string>& files,
             const std::string& section) {
    TTable table;
    SetClassicSize(table);
    return ::FindGame(table, mainFile, files, section.c_str());
}

bool CardSetGivesPictures(const std::string& name) {
    TTable table;
    return LoadCardSet(table, name.c_str());
}

} // namespace check::engine
