#pragma once

namespace FloeRunner {

class AnimalsPack;

/// What the ship model reads of the ship's logic (the player controller implements it): the
/// crowd on the deck and the deck crowd's own dispersion factor, which the model narrows as the
/// ship fills up.
class ShipDeck {
public:
    virtual ~ShipDeck() = default;

    /// The crowd on the deck; null when there is none or it has been destroyed.
    virtual AnimalsPack* ShippingAnimalsPack() const = 0;
    /// The deck crowd's dispersion factor on an empty ship.
    virtual float DispersionCf() const = 0;
};

}  // namespace FloeRunner
