#pragma once

#include <string_view>

namespace FloeRunner {

class AnimalsPack;

/// What the parts below the ship read of the ship's logic (the player controller implements it):
/// the crowd on the deck and the deck crowd's own dispersion factor, which the model narrows as
/// the ship fills up. It lives with the crowd so that the track's crowd parts (pickup spots,
/// gates) reach the ship without including the ship.
class ShipDeck {
public:
    /// The tag of the ship's colliders, by which the track's objects know the ship.
    static constexpr std::string_view PLAYER_TAG = "Player";

    /// The current game manager's player as a deck; null without a manager, a player, or when
    /// the player is not a ship.
    static ShipDeck* OfCurrentPlayer();

    virtual ~ShipDeck() = default;

    /// The crowd on the deck; null when there is none or it has been destroyed.
    virtual AnimalsPack* ShippingAnimalsPack() const = 0;
    /// The deck crowd's dispersion factor on an empty ship.
    virtual float DispersionCf() const = 0;
};

}  // namespace FloeRunner
