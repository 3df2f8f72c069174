#include "search/key.h"

#include "model/table.h"

#include <string>

namespace {

uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Whether a text names a pile of this letter with a number ("T1", "+3T12"): a letter
// followed by a digit. A card test such as "S1" reads the same way, so this may see a
// reference that is none; that only keeps piles apart that could have been one group.
bool NamesByNumber(const std::string& text, char letter) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == letter && text[i + 1] >= '0' && text[i + 1] <= '9') return true;
    return false;
}

bool Alike(const TPile& a, const TPile& b) {
    return a.Letter == b.Letter && a.DropRule == b.DropRule && a.TakeRule == b.TakeRule &&
           a.MoveActions == b.MoveActions && a.ClickActions == b.ClickActions &&
           a.Flags == b.Flags && a.MaxCards == b.MaxCards && a.TurnLimit == b.TurnLimit;
}

} // namespace

TKeyPlan MakeKeyPlan(const TTable& table) {
    std::vector<const TPile*> piles;
    for (const TPile* p = table.Piles; p; p = p->Next) piles.push_back(p);
    std::string texts = table.WinRule;
    for (const TPile* p : piles)
        for (const std::string* t : {&p->DropRule, &p->TakeRule, &p->MoveActions, &p->ClickActions})
            texts += *t + '|';
    TKeyPlan plan;
    plan.Dice = texts.find('*') != std::string::npos;
    plan.Group.resize(piles.size());
    for (size_t i = 0; i < piles.size(); ++i) {
        plan.Group[i] = uint16_t(i);
        if (NamesByNumber(texts, piles[i]->Letter)) continue;
        for (size_t j = 0; j < i; ++j)
            if (plan.Group[j] == j && Alike(*piles[i], *piles[j])) {
                plan.Group[i] = uint16_t(j);
                break;
            }
    }
    return plan;
}

// The sum over the piles of a hash of (group, cards), so that the piles of one group may
// hold their contents in any order.
uint64_t PositionKey(const TTable& table, const TKeyPlan& plan) {
    uint64_t key = 0;
    size_t i = 0;
    for (const TPile* p = table.Piles; p; p = p->Next, ++i) {
        uint64_t h = Mix(i < plan.Group.size() ? plan.Group[i] : i);
        for (const TCard* c = p->Top; c; c = c->Below) h = Mix(h ^ uint64_t(uint16_t(c->Code)));
        // A stock with turns left is another position than the same cards without them.
        if (p->TurnLimit != NoTurnLimit) h = Mix(h ^ (uint64_t(uint32_t(p->Turns)) << 32));
        key += Mix(h);
    }
    if (plan.Dice) key = Mix(key ^ table.Random.Fingerprint());
    return key;
}
