#include "game/ui/FailWindow.h"

#include "engine/assets/TypeBuilder.h"
#include "game/flow/GameManager.h"

void FailWindow::Restart() {
    if (FloeRunner::GameManager* manager = FloeRunner::GameManager::Current()) {
        manager->Restart();
    }
    // The restart's start screen has hidden it already; both fades end the same way.
    Hide();
}

void FailWindow::Reflect(engine::assets::TypeBuilder<FailWindow>& type) {
    type.Base<WindowCore>().Method("Restart", &FailWindow::Restart);
}
