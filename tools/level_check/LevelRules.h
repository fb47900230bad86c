#pragma once

namespace floerunner::tools {

class FaultList;
class TemplateFaults;

/// What a level must be beyond a template that loads: one object with LevelSettings on its
/// root and no more objects and colliders than the game places (else the game refuses it); its
/// spots, gates, icebergs and geysers on the track (|x| <= GameConstants::ROAD_WIDTH, z from 0
/// to the level's `_length`); no two spots or gates whose triggers overlap (the ship would take
/// both at once); a finish platform (`_finalPlatform`) at or past the end of the track.
class LevelRules {
public:
    /// Adds the faults of what `level` loaded to `faults`; true when the game would place the
    /// level (its faults here aside). `level.Loaded()` must be set.
    static bool Check(const TemplateFaults& level, FaultList& faults);
};

}  // namespace floerunner::tools
