// Game loading: a game section of a definition file becomes the table's piles, and the
// search for a chosen game across the main file and the further files.
#include "model/game.h"

#include "model/pile.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "util/text.h"

namespace {

// All key names of a game section together, each with its terminating character.
constexpr int KeyListCapacity = 1024;
// One value of a game section (a pile's six fields, or DECKS).
constexpr int ValueCapacity = 1024;

} // namespace

// LoadGame(file, section): false and nothing changed without a section name. Otherwise the
// table is cleared (undo journal, piles, drag) and gets the section's piles, in the
// reverse order of their keys, laid out and measured against the client size. True when
// the section gave at least one pile; a section with only DECKS or instruction keys, a
// missing section and a missing file all give false and an empty table.
bool TTable::LoadGame(const std::string& file, const char* section) {
    if (section == nullptr) return false;

    // Undo records point at the piles and cards about to go.
    ClearUndo();
    delete Piles;
    Piles = nullptr;
    KeyOrder_.clear();
    DragPile = nullptr;
    CardsUsed = 0;
    GameName = section;
    WinRule.clear();
    DeckSize = CardsPerDeck;
    DeckLeft = CardsPerDeck;

    const std::vector<std::string> keys = profile::ReadKeys(section, KeyListCapacity, file);
    for (const std::string& key : keys) {
        std::string value = profile::ReadString(section, key.c_str(), "", ValueCapacity, file);
        if (util::EqualNoCase(key, "WIN")) {
            WinRule = value;
            continue;
        }
        if (util::EqualNoCase(key, "DECKS")) {
            // DECKS -> digits {anything}: the leading number of decks, 1 to 4 in play.
            const char* p = value.c_str();
            const int32_t decks = util::ReadDecimal(p);
            DeckSize = int16_t(util::Max(DeckSize, util::Min(MaxDeckSlots, CardsPerDeck * decks)));
            continue;
        }
        // The constructor splits the buffer in place and keeps copies of the pieces.
        TPile* pile = TPile::Create(this, key.c_str(), value.data());
        if (pile != nullptr) AddPile(pile);
    }

    if (Piles == nullptr) return false;
    Piles->Layout();
    Piles->MeasureRoom(ClientWidth, ClientHeight);
    return true;
}

std::vector<std::string> ReadGameFiles(const std::string& mainFile) {
    std::string list = profile::ReadString("GAMES", "FILES", "", GameFilesCapacity, mainFile);
    std::vector<std::string> files;
    char* cursor = nullptr;
    for (char* piece = util::Tokenize(list.data(), ',', &cursor);
         piece && int(files.size()) < MaxGameFiles; piece = util::Tokenize(nullptr, ',', &cursor))
        files.emplace_back(piece);
    return files;
}

std::string GameFilePath(const std::string& entry) {
    if (entry.empty()) return "";
    return ResolveProgramPath(entry);
}

int16_t FindGame(TTable& table, const std::string& mainFile, const std::vector<std::string>& files,
                 const char* section) {
    if (section == nullptr) return NoGameLoaded;
    int16_t source = GameInMainFile;
    bool found = table.LoadGame(mainFile, section);
    const int16_t count = int16_t(util::Min(int32_t(files.size()), MaxGameFiles));
    while (!found && source < count - 1) {
        ++source;
        // An empty entry names no file: its lookup fails, and the table was already
        // cleared by the failed load before it.
        const std::string path = GameFilePath(files[size_t(source)]);
        found = !path.empty() && table.LoadGame(path, section);
    }
    return found ? source : NoGameLoaded;
}
