#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "game/flow/IPausable.h"

namespace FloeRunner {

class LevelSettings;

/// Base of every gameplay component that the game manager's event hub restarts, re-levels and
/// pauses. It joins the hub when it wakes (creating the manager when there is none) and leaves
/// it when it is destroyed.
class RestartableObject : public engine::core::Component, public IPausable {
public:
    /// The restart list's entry: runs LevelRestart only once the object has woken and started.
    void Restart();

    /// Takes the settings of a newly loaded level; arrives before the matching restart.
    virtual void LevelChanged(LevelSettings* ls);
    /// The level object is about to be destroyed: let go of whatever belongs to it.
    virtual void OnLevelDestroyed();
    /// Follows the global pause flag.
    void SetPause(bool x) override;
    /// How many crowds this object can throw off the ship in one run (a hazard's hits); the
    /// ship keeps that many spare crowds ready before a run starts.
    virtual int CrowdsThrownPerRun() const { return 0; }

    /// Declares `_isPaused`, `_awoken`, `_started`.
    static void Reflect(engine::assets::TypeBuilder<RestartableObject>& type);

protected:
    /// Joins the hub of the game manager (creating one in this object's scene when there is
    /// none) and copies its pause flag.
    void Awake() override;
    /// Marks the object started; overrides set `_started` themselves.
    void Start() override;
    /// Leaves the hub of the existing manager, if any; never creates one.
    void OnDestroy() override;
    /// Puts the object back into its state at the beginning of the level; the base re-reads the
    /// pause flag.
    virtual void LevelRestart();

    bool _isPaused = true;
    bool _awoken = false;
    bool _started = false;
};

}  // namespace FloeRunner
