#include "game/crowd/ShipDeck.h"

#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"

namespace FloeRunner {

ShipDeck* ShipDeck::OfCurrentPlayer() {
    GameManager* manager = GameManager::Current();
    // The manager knows the player only as the flow's GamePlayer; the ship that implements it is
    // above the crowd, so its deck is reached by a cross-cast instead of an include.
    return manager ? dynamic_cast<ShipDeck*>(manager->PlayerController()) : nullptr;
}

}  // namespace FloeRunner
