/*
 * Lays rows of breakable plates ahead of the ship out of a fixed ring. Start sizes the ring, makes
 * the spare rows and then lays the field, in that order, since StartActions already draws a row
 * through GetIceLine. From then on Update compares the ship's z with _nextZ and moves the slab,
 * _nextZ and _prevIceLinePos on by one row length together. GetIceLine hands out the slots in
 * turn, filling an empty one from the spares or the template and restoring a used one. A restart
 * goes back to the start position but does not return the ring to slot 0.
 */
#include "game/ice/IceMaster.h"

#include <cmath>
#include <sstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"
#include "game/flow/LevelSettings.h"
#include "game/ice/IceLine.h"
#include "game/ice/IceTriangle.h"
#include "game/pool/ObjectType.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

std::int32_t IceMaster::RingSize(float playerSpeed) {
    const float rows = std::trunc(playerSpeed * 10.0f);
    // Written as comparisons that a NaN fails, so that it gets the smallest ring.
    if (!(rows >= static_cast<float>(MIN_ICE_LINES))) {
        return MIN_ICE_LINES;
    }
    // Settled while the value is still a float, because converting one beyond the integer's range
    // is undefined; an endlessly high speed ends here with 1000.
    if (!(rows <= static_cast<float>(MAX_RING_SIZE))) {
        return MAX_RING_SIZE;
    }
    return static_cast<std::int32_t>(rows);
}

void IceMaster::LevelChanged(LevelSettings* ls) {
    _levelSettings = ls;
}

void IceMaster::Reflect(engine::assets::TypeBuilder<IceMaster>& type) {
    type.Base<RestartableObject>()
        .Field("_iceLinePref", &IceMaster::_iceLinePref)
        .Field("_mainIcePart", &IceMaster::_mainIcePart);
    type.State("_iceLines", &IceMaster::_iceLines)
        .State("_prepared", &IceMaster::_prepared)
        .State("_nextZ", &IceMaster::_nextZ)
        .State("_nextLineIndex", &IceMaster::_nextLineIndex)
        .State("_iceLinesUsed", &IceMaster::_iceLinesUsed)
        .State("_prevIceLinePos", &IceMaster::_prevIceLinePos)
        .State("MAX_ICE_LINES", &IceMaster::MAX_ICE_LINES);
}

void IceMaster::Start() {
    _started = true;
    GameManager& gm = GameManager::Instance(GetGameObject().GetScene());
    GamePlayer* player = gm.PlayerController();
    _playerTransform = player ? &player->GetGameObject() : nullptr;
    _playerSettings = gm.PlayerSettings();

    const float speed = _playerSettings.PlayerSpeed();
    MAX_ICE_LINES = RingSize(speed);
    if (static_cast<float>(MAX_ICE_LINES) != std::trunc(speed * 10.0f)) {
        std::ostringstream text;
        text << "IceMaster: a player speed of " << speed << " asks for a ring of "
             << std::trunc(speed * 10.0f) << " ice rows; using " << MAX_ICE_LINES;
        engine::core::Log::Warning(text.str());
    }
    _iceLines.assign(static_cast<std::size_t>(MAX_ICE_LINES), nullptr);
    // -1 marks a ring that has handed out nothing yet; GetIceLine then fills slot 0 first.
    _nextLineIndex = -1;
    MakeSpareRows();

    _levelSettings = gm.CurrentLevelSettings();
    _prepared = _levelSettings != nullptr;
    if (_prepared) {
        StartActions();
    }

    _handleIceCollisions = gm.SessionStarted();
    gm.SessionStartEvent.Add(&IceMaster::OnSessionStart);
    gm.SessionEndEvent.Add(&IceMaster::OnSessionEnd);
}

void IceMaster::Update() {
    if (_isPaused) {
        return;
    }
    if (!_prepared) {
        if (const GameManager* gm = GameManager::Current()) {
            _levelSettings = gm->CurrentLevelSettings();
        }
        _prepared = _levelSettings != nullptr;
        return;
    }
    engine::core::GameObject* ship = _playerTransform.Get();
    // The next row is due once the gap falls below one second of travel plus one row. At a speed
    // of 5 and a _nextZ of 10.4, it is laid as soon as the ship's z passes 5.0.
    if (!ship || _nextZ - ship->GetTransform().Position().z >=
                     _playerSettings.PlayerSpeed() + ICE_LINE_LENGTH) {
        return;
    }
    const glm::vec3 step(0.0f, 0.0f, ICE_LINE_LENGTH);
    _nextZ += ICE_LINE_LENGTH;
    ++_iceLinesUsed;
    if (engine::core::GameObject* slab = _mainIcePart.Get()) {
        engine::core::Transform& transform = slab->GetTransform();
        transform.SetPosition(transform.Position() + step);
    }
    // Moves on even when no row can be had, so that _nextZ stays one row length beyond the last
    // row position.
    _prevIceLinePos += step;
    if (engine::core::Transform* line = GetIceLine()) {
        line->SetPosition(_prevIceLinePos);
        // Odd rows get a half turn: the first row after the start row is turned, the second is
        // not. The plates were restored in the row's own coordinates, so they turn and move with
        // it.
        line->SetRotation(_iceLinesUsed % 2 != 0
                              ? engine::math::AngleAxis(180.0f, glm::vec3(0.0f, 1.0f, 0.0f))
                              : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Leaves _nextLineIndex and the filled slots alone, so rows from the run before stay where they
// lie until their turn in the ring comes and they are moved.
void IceMaster::LevelRestart() {
    RestartableObject::LevelRestart();
    StartActions();
}

void IceMaster::StartActions() {
    LevelSettings* level = _levelSettings.Get();
    if (!level) {
        return;
    }
    // Called before slot 0 is read below, because on the first layout this call is what fills it;
    // after a restart it may return another slot's row.
    engine::core::Transform* line = GetIceLine();
    if (IceLine* first = _iceLines.empty() ? nullptr : _iceLines[0].Get()) {
        // Enough pieces for a whole row broken at once, made before the run rather than in it.
        ObjectsPool::Instance(GetGameObject().GetScene())
            .Reserve(ObjectType::SmallIceTriangle,
                     static_cast<int>(first->IceParts().size()) * IceTriangle::PIECES_COUNT);
    }
    _prevIceLinePos = level->StartPosition();
    if (line) {
        line->SetPosition(_prevIceLinePos);
        line->SetRotation(engine::math::LookRotation(level->StartDirection()));
    }
    _iceLinesUsed = 0;
    _nextZ = _prevIceLinePos.z + ICE_LINE_LENGTH;
    if (engine::core::GameObject* slab = _mainIcePart.Get()) {
        const float length = level->Length();
        engine::core::Transform& transform = slab->GetTransform();
        transform.SetLocalScale(glm::vec3(MAIN_ICE_WIDTH, GameConstants::ICE_THICKNESS, length));
        transform.SetPosition(
            _prevIceLinePos +
            level->StartDirection() *
                (length * 0.5f + static_cast<float>(_iceLinesUsed) * ICE_LINE_LENGTH));
    }
}

engine::core::Transform* IceMaster::GetIceLine() {
    IceLine* line = nullptr;
    if (_nextLineIndex == -1) {
        line = LoadIceLine();
        _iceLines[0] = line;
        _nextLineIndex = 1;
    } else {
        engine::core::Ref<IceLine>& slot = _iceLines[static_cast<std::size_t>(_nextLineIndex)];
        line = slot.Get();
        if (line) {
            line->ResetIceParts();
        } else {
            line = LoadIceLine();
            slot = line;
        }
        ++_nextLineIndex;
    }
    // A ring of 3 goes 0, 1, 2, 0. Wrapping here keeps the index valid for the slot lookup of the
    // next call.
    if (_nextLineIndex >= MAX_ICE_LINES) {
        _nextLineIndex = 0;
    }
    return line ? &line->GetTransform() : nullptr;
}

IceLine* IceMaster::LoadIceLine() {
    while (!_spareRows.empty()) {
        IceLine* line = _spareRows.back().Get();
        _spareRows.pop_back();
        if (line) {
            line->GetTransform().SetParent(&GetTransform());
            return line;
        }
    }
    return MakeIceLine();
}

void IceMaster::MakeSpareRows() {
    engine::core::GameObject& holder =
        GetGameObject().GetScene().CreateGameObject("Spare ice rows");
    holder.GetTransform().SetParent(&GetTransform());
    holder.SetActive(false);
    _spareRows.clear();
    GetTransform().ReserveChildren(GetTransform().ChildCount() + MAX_ICE_LINES);
    for (int i = 0; i < MAX_ICE_LINES; ++i) {
        IceLine* line = MakeIceLine();
        // One failure ends the loop, since MakeIceLine then has no usable template left and the
        // remaining copies would fail too; the slots simply stay empty.
        if (!line) {
            return;
        }
        // Woken under the master, as a row made in play would be; parked until it is laid.
        line->GetTransform().SetParent(&holder.GetTransform());
        _spareRows.emplace_back(line);
    }
}

IceLine* IceMaster::MakeIceLine() {
    if (_iceLinePref.Empty()) {
        return nullptr;
    }
    const engine::assets::Template* source = _iceLinePref.Get();
    if (!source) {
        // Logged by the load; not tried again.
        _iceLinePref = engine::assets::TemplateRef();
        return nullptr;
    }
    engine::core::GameObject& copy =
        engine::assets::Instantiate(GetGameObject().GetScene(), *source, &GetTransform());
    IceLine* line = copy.GetComponent<IceLine>();
    if (!line) {
        // The path is read for the message before the reference is cleared below, which makes
        // later calls return null without logging again.
        engine::core::Log::Error("IceMaster: \"" + _iceLinePref.Path() +
                                 "\" has no IceLine on its root; no ice rows are laid");
        GetGameObject().GetScene().Destroy(copy);
        _iceLinePref = engine::assets::TemplateRef();
    }
    return line;
}

}  // namespace FloeRunner
