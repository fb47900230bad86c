#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Ref.h"
#include "game/flow/PlayerSettings.h"
#include "game/flow/RestartableObject.h"

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core

namespace FloeRunner {

class IceLine;
class LevelSettings;

/// The frozen sea along the track: one long unbroken slab ahead of the ship and, at its near
/// edge, rows of breakable plates laid one every ICE_LINE_LENGTH as the ship comes near the last
/// one, at most one row per frame. The rows are a fixed ring of copies, each reused in turn with
/// its plates made whole again, covering about four seconds of travel. It also owns the switch
/// that lets the plates react to the ship only while a run is on.
class IceMaster : public RestartableObject {
public:
    /// Track length of one row, and the slab's step per row.
    static constexpr float ICE_LINE_LENGTH = 0.4f;
    /// Width of the slab.
    static constexpr float MAIN_ICE_WIDTH = 7.5f;
    /// The ring's bounds: the first row takes slot 0 and the next slot 1, so a ring needs two;
    /// past the upper one a frame could not keep up anyway (one row per frame).
    static constexpr std::int32_t MIN_ICE_LINES = 2;
    static constexpr std::int32_t MAX_RING_SIZE = 1000;

    /// True while a run is on: the plates ignore every contact while it is false.
    static bool HandleIceCollisions() { return _handleIceCollisions; }
    /// Back to program start (no run on); the end of a run calls it.
    static void ResetStatics() { _handleIceCollisions = false; }

    /// Slots of the ring for a ship of `playerSpeed`: four seconds of rows, truncated, kept
    /// within MIN_ICE_LINES and MAX_RING_SIZE.
    static std::int32_t RingSize(float playerSpeed);

    /// Rows laid since the field was last laid out at the start.
    std::int32_t IceLinesUsed() const { return _iceLinesUsed; }

    /// Takes the level; the field is laid out by the next level restart.
    void LevelChanged(LevelSettings* ls) override;

    /// Declares `_iceLinePref`, `_mainIcePart` and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<IceMaster>& type);

protected:
    /// Takes the ship and its tuning, sizes the ring, lays the field out when a level is known
    /// and hooks the collision switch to the session's start and end.
    void Start() override;
    /// Lays the next row when the ship has come near enough, at most one per frame.
    void Update() override;
    /// Lays the field out at the start of the track again; the ring goes on where it was.
    void LevelRestart() override;

private:
    /// The first row at the level's start and the slab over the whole level beyond it.
    void StartActions();
    /// The transform of the ring's next row: a new copy in a slot not yet filled, otherwise the
    /// slot's row made whole again.
    engine::core::Transform* GetIceLine();
    /// A new row for an empty slot: one of the spare rows while there are any.
    IceLine* LoadIceLine();
    /// Copies the row template once; null (logged, and the template not tried again) when it
    /// cannot be used.
    IceLine* MakeIceLine();
    /// Makes a row for every slot ahead of time, kept inactive under "Spare ice rows", so that
    /// filling the ring while the ship sails makes nothing.
    void MakeSpareRows();

    // The session switch's two handlers: shared by every ice master and never removed.
    static void OnSessionStart() { _handleIceCollisions = true; }
    static void OnSessionEnd(bool /*reachedFinish*/) { _handleIceCollisions = false; }

    static inline bool _handleIceCollisions = false;

    engine::assets::TemplateRef _iceLinePref;
    engine::core::Ref<engine::core::GameObject> _mainIcePart;
    engine::core::Ref<engine::core::GameObject> _playerTransform;
    std::vector<engine::core::Ref<IceLine>> _iceLines;
    std::vector<engine::core::Ref<IceLine>> _spareRows;
    engine::core::Ref<LevelSettings> _levelSettings;
    PlayerSettings _playerSettings;
    bool _prepared = false;
    float _nextZ = 0.0f;
    std::int32_t _nextLineIndex = -1;
    std::int32_t _iceLinesUsed = 0;
    glm::vec3 _prevIceLinePos{0.0f};
    std::int32_t MAX_ICE_LINES = 10;
};

}  // namespace FloeRunner
