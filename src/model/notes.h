// What a reader of the definition-file language says about a text it is asked to explain
// rather than to obey: where the text does not read as written, and why. The engine's
// readers take a list of notes only from the tools (davav-check); while a game is played
// they take none and say nothing.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct TTextNote {
    bool Error = false; // an error: the text, or a part of it, cannot work as written
    size_t Begin = 0;   // the part of the text the note is about: Begin up to End, as
    size_t End = 0;     // offsets; Begin at the text's end means its end
    std::string Reason;
};

using TTextNotes = std::vector<TTextNote>;
