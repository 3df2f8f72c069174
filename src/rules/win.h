// What a won game is: the WIN key of a game section. Its value is a list of alternatives
// separated by "|"; the game is won when one holds. An alternative is either
//   - pile letters ("F", "FW"): won when every card on the table lies on a pile whose
//     letter is one of them (letters compared exactly, as in pile references); or
//   - one or more conditions as a move rule writes them ("&F=XK&T=!"), without a moving
//     card: won when all hold.
// A game without WIN is never won; a text that cannot be read this way never wins.
#pragma once

class TTable;

bool GameWon(const TTable& table);

// The explain mode (rules/explain.h): a WIN text read whole. False when it tells an error.
class TExplain;
bool ExplainWin(TExplain& e);
