#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Routine.h"
#include "game/flow/Singleton.h"

class Map;

/// The level of the template level map, in a level template that the map loads:
/// when it starts it sets its map's status to Start, refreshes the interface's level label and
/// waits for the first tap; then it begins, and it reports completion or failure to its map. Its
/// map is the Map on its own object or its nearest ancestor; without one, the status steps are
/// left out.
class Level : public Singleton<Level> {
public:
    /// Sets the map's status to Game; without a LevelSettings on the level's own object it logs
    /// "you cannot start new level without settings component" and does nothing else.
    void Begin();
    /// Sets the map's status to Complete.
    void Complete();
    /// Sets the map's status to Fail.
    void Fail();

    /// The Map on the level's own object or its nearest ancestor; null when there is none.
    Map* FindMap() const;

    /// Declares the operations `Begin`, `Complete` and `Fail`.
    static void Reflect(engine::assets::TypeBuilder<Level>& type);

protected:
    /// Starts the routine: Start, the level label, the first tap, Begin.
    void Start() override;

private:
    engine::core::Routine AwaitTap();
};
