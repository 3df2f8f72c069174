// The checker's readers of the two pile fields that are not rule texts: DealSpec, read
// item by item as the deal reads it, and LayoutSpec, whose options the engine skips
// silently when it does not know them.
#pragma once
#include "rules.h"

#include <string>
#include <vector>

namespace check {

// One item of a DealSpec: a named card (Code 1..52, face-up code) or a count of cards
// from the top of the deck (Code 0).
struct TDealItem {
    int Code = 0;
    int Count = 1;
    std::string Text; // the item as written, for messages
};

struct TDealReading {
    std::vector<TDealItem> Items;
    std::vector<TTextProblem> Problems;
};

TDealReading ReadDealSpec(const std::string& text);

// Options that the layout skips, numbers of "M", "R" and "V" that do not read as written
// or are left out, and "R" and "V" where they can have no effect: "R" on a pile whose
// clickActions never turn it over, "V" on a pile that does not fan.
std::vector<TTextProblem> ReadLayoutSpec(const std::string& text,
                                         const std::string& clickActions = "");

// The card a named-card code stands for, as the scenario runner writes it ("AH", "TS").
std::string CardName(int code);

} // namespace check
