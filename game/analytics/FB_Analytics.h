#pragma once

#include "engine/core/Component.h"

/// The bridge to the social service's app events: when it starts, and whenever the
/// app regains the focus, it activates the app with the service, initialising the service first
/// while it is not yet initialised (a failed initialisation is logged and tried again at the
/// next focus gain); from its start to its destruction it reports every won level as the
/// service's achieved-level event with "to" = the level + 1. It has no fields; the game expects
/// at most one.
class FB_Analytics : public engine::core::Component {
public:
    /// The level numbered `toLevel` from 0 was won: the achieved-level app event, "to" numbered
    /// from 1.
    static void LevelAchieved(int toLevel);

protected:
    /// The initialise-or-activate step, then the subscription to the level callback.
    void Start() override;
    /// A focus gain runs the initialise-or-activate step again; a loss does nothing.
    void OnApplicationFocus(bool focused) override;
    /// Removes the subscription.
    void OnDestroy() override;

private:
    /// Activates the app when the service is initialised; otherwise initialises it.
    static void InitializeOrActivate();
    /// The service's initialisation-complete callback.
    static void InitCallback();
};
