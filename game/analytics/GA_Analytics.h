#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

/// The bridge to the analytics service: from waking to destruction it listens to the
/// three level callbacks of Vantor::Analytics::Analytics and sends each moment as a design event
/// ("LevelStart12", "LevelWin12", "LevelFail12") and a progression event (start, complete, fail;
/// the app's version and the level as "0012"). It has no fields; the game expects at most one.
class GA_Analytics : public engine::core::Component {
public:
    /// A run of `level` started.
    static void LevelStart(int level);
    /// `level` was won.
    static void LevelComplete(int level);
    /// `level` was failed.
    static void LevelFail(int level);

    /// The progression's second string: `level` in decimal with at least four digits, zero-padded
    /// ("0000", "0012", "12345"); a negative level keeps four digits after its sign ("-0012").
    static std::string ProgressionLevel(int level);
    /// The progression's first string: the app's version as the build set it ("0.1.0").
    static std::string_view AppVersion();

protected:
    /// Initialises the service and subscribes the three handlers.
    void Awake() override;
    /// Removes the three subscriptions.
    void OnDestroy() override;
};
