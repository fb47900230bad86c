#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "game/flow/TuningCodec.h"

namespace FloeRunner {

/// Tuning asset of the game rules: lives, crowd size, penguin size, volumes, star thresholds and
/// losses on hits. Set in the scene or made with these construction defaults when missing;
/// never changed after.
class GameSettings {
public:
    /// Declares the fields under their own names, in declaration order.
    static void Reflect(engine::assets::StructFields<GameSettings>& fields);
    /// Brings what the game cannot play into range, each change with a warning: at least one
    /// life; 1 to MAX_POOLED_PENGUINS on the ship; volumes and losses as shares of 0 to 1; the
    /// penguin size and dispersion within TuningCheck::LARGEST. Done as a scene's asset is copied.
    void CheckValues();

    /// Lives of the ship per run.
    std::int32_t MaxLives() const { return _maxLives; }
    /// The most penguins the ship's crowd can hold.
    std::int32_t MaxAnimalsOnShip() const { return _maxAnimalsOnShip; }
    /// Radius of one penguin in the crowd layout.
    float PenguinRadius() const { return _penguinRadius; }
    /// Height of one penguin.
    float PenguinHeight() const { return _penguinHeight; }
    /// Dispersion factor shared by every crowd layout.
    float AnimalsPositionsDispersion() const { return _animalsPositionDispersion; }
    /// Volume of sound effects, 0 to 1.
    float SoundEffectsVolume() const { return _soundEffectsVolume; }
    /// Volume of the music, 0 to 1.
    float BackgroundMusicVolume() const { return _backgroundMusicVolume; }
    /// Shares of the maximum for one, two and three stars (three values, rising).
    const std::vector<float>& StarsRequirement() const { return _starsRequirement; }
    /// Stars won by carrying the share `pc` of the maximum: 0 (the level is failed) to 3. An entry
    /// that StarsRequirement lacks counts as its construction default.
    int StarsFor(float pc) const;
    /// Share of the carried penguins lost on a hard iceberg hit.
    float HardIcebergAnimalsDrop() const { return _hardIcebergAnimalsDrop; }
    /// Share lost on a glancing iceberg hit.
    float IcebergAnimalsDrop() const { return _icebergAnimalsDrop; }
    /// Share lost when a geyser hits the ship.
    float GeyserAnimalsDrop() const { return _geyserAnimalsDrop; }

private:
    std::int32_t _maxLives = 3;
    std::int32_t _maxAnimalsOnShip = 100;
    float _penguinRadius = 0.02f;
    float _penguinHeight = 0.06f;
    float _animalsPositionDispersion = 1.0f;
    float _soundEffectsVolume = 1.0f;
    float _backgroundMusicVolume = 1.0f;
    std::vector<float> _starsRequirement{0.3f, 0.5f, 0.8f};
    float _hardIcebergAnimalsDrop = 0.5f;
    float _icebergAnimalsDrop = 0.33f;
    float _geyserAnimalsDrop = 0.25f;
};

}  // namespace FloeRunner

/// The asset as a scene object holds it: checked as it is copied.
template <>
struct engine::assets::FieldCodec<std::shared_ptr<FloeRunner::GameSettings>>
    : FloeRunner::TuningCodec<FloeRunner::GameSettings> {};
