#include "game/ui/CompleteWindow.h"

#include "engine/assets/TypeBuilder.h"
#include "game/flow/GameManager.h"

void CompleteWindow::Next() {
    // Hidden first: the next level's start panel comes up while it fades out.
    Hide();
    if (FloeRunner::GameManager* manager = FloeRunner::GameManager::Current()) {
        manager->NextLevel();
    }
}

void CompleteWindow::Reflect(engine::assets::TypeBuilder<CompleteWindow>& type) {
    type.Base<WindowCore>().Method("Next", &CompleteWindow::Next);
}
