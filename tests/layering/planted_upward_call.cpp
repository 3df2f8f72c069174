// A file of the model that calls up into play. It is linked with the model's own objects
// against what the model may use, which must fail: play's MoveCards is not there.
#include "model/pile.h"
#include "play/move.h"

bool PlantedUpwardCall(TPile& from, TPile& to) {
    return MoveCards(from, to, 1, 0);
}
