// Pile instructions: the text a game gives for a kind of pile (or its general
// instructions), with the pile's card count, shown in a plain message box.
#include "model/pile.h"
#include "model/table.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "util/text.h"

#include <string>

namespace {

// Room for one instruction value, as the definition file format gives it.
constexpr int HelpValueCapacity = 256;

// Each backslash directly followed by the letter n becomes a line break.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Shows the instructions for the pile under (x, y) from the current game's section of
// file: the key "HELP_" and the pile's letter, or "HELP" beside the piles. The value is
// a caption, a comma and the text; a pile's text gets its card count appended. False,
// nothing shown, without piles or game, or when the value lacks a caption or a text.
bool TTable::ShowPileHelp(const std::string& file, int16_t x, int16_t y) {
    if (!Piles || !GameName) return false;
    TPile* pile = Piles->PileAt(x, y);
    std::string key = "HELP";
    if (pile) {
        key += '_';
        key += pile->Letter;
    }
    const std::string value =
        profile::ReadString(GameName, key.c_str(), "", HelpValueCapacity, file);
    const size_t comma = value.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == value.size()) return false;
    const std::string caption = value.substr(0, comma);
    std::string text = value.substr(comma + 1);
    if (pile) text += "\\n\\nThis pile contains " + util::IntToText(pile->Count) + " card(s).";
    MessageBox(Window, WithLineBreaks(text).c_str(), caption.c_str(), 0);
    return true;
}
