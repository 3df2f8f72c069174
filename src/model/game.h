// Finding a chosen game across the definition files: the main file first, then the
// further files that the main file's [GAMES] FILES key names, in the order written.
#pragma once
#include "model/table.h"

#include <cstdint>
#include <string>
#include <vector>

// At most this many further definition files are kept from FILES.
constexpr int MaxGameFiles = 32;
// FILES is read with this capacity; the rest of a longer value is not seen.
constexpr int GameFilesCapacity = 256;

// Where the current game was found.
constexpr int16_t GameInMainFile = -1; // 0 .. MaxGameFiles - 1: that FILES entry
constexpr int16_t NoGameLoaded = -2;

// The entries of [GAMES] FILES in mainFile, split at every ',': at most MaxGameFiles, an
// empty piece between two commas kept as an empty entry, a trailing comma adding nothing.
// Empty when the key or the file is missing.
std::vector<std::string> ReadGameFiles(const std::string& mainFile);

// The path of the definition file a FILES entry names, relative to the program directory;
// "" for an empty entry, which names no file.
std::string GameFilePath(const std::string& entry);

// Loads section into table from mainFile, or failing that from each entry of files in
// order (at most the first MaxGameFiles), until one load succeeds, its piles measured
// against the client size. Returns where the game
// was found (GameInMainFile, an entry index) or NoGameLoaded, when the table is left
// without piles. It neither shuffles nor deals. A null section loads nothing and changes
// nothing (NoGameLoaded).
int16_t FindGame(TTable& table, const std::string& mainFile, const std::vector<std::string>& files,
                 const char* section, int16_t clientWidth = FirstClientWidth,
                 int16_t clientHeight = FirstClientHeight);
