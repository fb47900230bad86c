/*
 * Takes a template level from its first tap to its result: a routine sets the map to Start, waits
 * for the pointer and calls Begin, while Complete and Fail wait for a caller to report the end.
 * Each step looks the map up afresh and writes only the map's status, so the level keeps no record
 * of its own progress.
 */
#include "game/template/Level.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/flow/GameScreen.h"
#include "game/flow/LevelSettings.h"
#include "game/template/Map.h"

void Level::Reflect(engine::assets::TypeBuilder<Level>& type) {
    type.Method("Begin", &Level::Begin)
        .Method("Complete", &Level::Complete)
        .Method("Fail", &Level::Fail);
}

Map* Level::FindMap() const {
    for (const engine::core::Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (Map* map = t->GetGameObject().GetComponent<Map>()) {
            return map;
        }
    }
    return nullptr;
}

void Level::Start() {
    StartRoutine(AwaitTap());
}

engine::core::Routine Level::AwaitTap() {
    if (Map* map = FindMap()) {
        map->SetStatus(Map::GameStatus::Start);
    }
    // The interface root, which this folder knows only as the flow's screen.
    if (FloeRunner::GameScreen* screen = SingleInstance<FloeRunner::GameScreen>::Get(GetScene())) {
        screen->SetLevelLabel();
    }
    // The pointer (the primary button or a touch) going down, tested once per frame.
    engine::core::WaitUntil tap{[] { return engine::platform::Input::GetPointerDown(); }};
    // The routine waits here once and does not loop, so later taps do not reach Begin through it.
    co_await tap;
    Begin();
}

void Level::Begin() {
    // Tested before the map is looked up, so a refused start leaves the map's status as it was.
    if (GetGameObject().GetComponent<FloeRunner::LevelSettings>() == nullptr) {
        engine::core::Log::Error("you cannot start new level without settings component");
        return;
    }
    if (Map* map = FindMap()) {
        map->SetStatus(Map::GameStatus::Game);
    }
}

void Level::Complete() {
    if (Map* map = FindMap()) {
        map->SetStatus(Map::GameStatus::Complete);
    }
}

void Level::Fail() {
    if (Map* map = FindMap()) {
        map->SetStatus(Map::GameStatus::Fail);
    }
}
