#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace FloeRunner {

/// The fixed numbers of the game that are not tuned (lengths in track units, angles in
/// degrees, rates per second).
class GameConstants {
public:
    GameConstants() = delete;

    /// Sideways offset of the ship at full shift (shift -1 to 1 times this).
    static constexpr float ROAD_WIDTH = 3.0f;
    /// Thickness of the unbroken ice slab.
    static constexpr float ICE_THICKNESS = 0.05f;
    /// Largest heading change of a shift, in degrees.
    static constexpr float MAX_SHIP_ROTATION = 45.0f;
    /// Roll of the ship at full incline, in degrees.
    static constexpr float MAX_SHIP_INCLINE = 15.0f;
    /// Rate per second at which the ship's target incline returns to level.
    static constexpr float SHIP_STABILIZATION_SPEED = 5.0f;
    /// Rate per second of the ship's fill parameter.
    static constexpr float SHIP_ENLARGE_SPEED = 0.3f;
    /// Not read by any operation.
    static constexpr float SHIP_ENLARGE_VALUE = 2.0f;
    /// Speed of penguins walking to their places in a crowd.
    static constexpr float PENGUINS_REPOSITIONING_SPEED = 0.6f;
    /// Not read by any operation.
    static constexpr float FLY_OUT_TIME = 3.0f;
    /// Progress rate of a crowd's flight from one pack to another.
    static constexpr float ANIMAL_PACK_FLY_SPEED = 6.0f;
    /// Not read by any operation.
    static constexpr float ANIMAL_PACK_FLY_HEIGHT = 5.0f;
    /// Height of the water surface.
    static constexpr float WATER_HEIGHT = 0.0f;
    /// Collision layer of the ice plates, which never meet each other.
    static constexpr int ICE_LAYER = 8;
    /// Collision layer of the thrown ice pieces, which meet nothing.
    static constexpr int ICE_PIECES_LAYER = 9;
    /// Collision layer of a level's icebergs, which meet the ship and break the ice plates but
    /// meet nothing else of the level.
    static constexpr int ICEBERGS_LAYER = 10;
    /// Collision layer of a level's pickup spots, gates and geysers, which meet only the ship.
    static constexpr int TRACK_OBJECTS_LAYER = 11;
    /// The most penguins in any crowd.
    static constexpr std::int32_t MAX_ANIMALS_COUNT = 100;
    /// The most penguins the pool ever makes, and so the most that crowds can hold in all.
    static constexpr std::int32_t MAX_POOLED_PENGUINS = 250;

    /// `count` places (y = 0) on concentric rings round the origin, filled from the inside out:
    /// as many per ring as its circumference holds for objects of radius r = `i_objectRadius`
    /// spread by d = `i_dispersion`. The first place of each ring lies on +Z, the next ones
    /// turn toward +X. Ring 1 lies at (2 + d) r, ring e >= 2 at (2 (1 + d) e + 1) r; a ring
    /// that holds none leaves its index at the origin. None for `count` <= 0.
    static std::vector<glm::vec3> GenerateCirclePositions(int count, float i_objectRadius,
                                                          float i_dispersion);
    /// As above, into `positions` (a caller's reused list, so that a warm one allocates nothing).
    static void GenerateCirclePositions(int count, float i_objectRadius, float i_dispersion,
                                        std::vector<glm::vec3>& positions);
};

}  // namespace FloeRunner
