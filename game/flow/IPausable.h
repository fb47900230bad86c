#pragma once

/// A component that follows the game's global pause flag. Joins the game manager's pause list
/// through GameManager::SubscribeToPause.
class IPausable {
public:
    virtual ~IPausable() = default;

    /// Called with the new global pause flag whenever the pause list is raised.
    virtual void SetPause(bool x) = 0;
};
