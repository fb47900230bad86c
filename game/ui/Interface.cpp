/*
 * Switches the interface between its screens and passes the end-of-level count to the points
 * window. SetWindow is the single place that records the current screen, and it updates the start
 * panel and both end windows together, so a change needs no knowledge of the screen before it.
 * Parts that are not set are skipped, and CountResult tells its caller when that happens.
 */
#include "game/ui/Interface.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/ui/CompleteWindow.h"
#include "game/ui/FailWindow.h"
#include "game/ui/PointsCountWindow.h"
#include "game/vantor/Saves.h"

namespace {

// Both end windows begin to appear one second after the screen changes.
constexpr float kWindowDelay = 1.0f;

// Absent windows are skipped.
void ShowWindow(WindowCore* window, bool shown) {
    if (!window) {
        return;
    }
    if (shown) {
        window->Show(kWindowDelay);
    } else {
        window->Hide();
    }
}

}  // namespace

void Interface::WindowsPreset::Reflect(engine::assets::StructFields<WindowsPreset>& fields) {
    fields.Field("Complete", &WindowsPreset::Complete).Field("Fail", &WindowsPreset::Fail);
}

FloeRunner::PointsCountWindow* Interface::PointsCountWindow() const {
    return _pointsCountWindow.Get();
}

void Interface::SetWindow(WindowType type) {
    switch (type) {
        // The listed cases only let known values through; a value cast from outside the enum
        // returns before the record or any panel changes.
        case WindowType::Start:
        case WindowType::Game:
        case WindowType::Fail:
        case WindowType::Complete:
            break;
        default:
            return;
    }
    _currentWindow = type;
    if (_startState) {
        _startState->SetActive(type == WindowType::Start);
    }
    // Both windows are addressed on every change: Complete shows the first and hides the second,
    // while Start and Game hide both.
    ShowWindow(_windows.Complete.Get(), type == WindowType::Complete);
    ShowWindow(_windows.Fail.Get(), type == WindowType::Fail);
}

bool Interface::CountResult(float pc, int count, int maxCount, std::function<void()> failAction,
                            std::function<void()> winAction) {
    FloeRunner::PointsCountWindow* window = PointsCountWindow();
    if (!window) {
        // On false neither action has been run or handed on, so the caller has to carry on by
        // itself.
        return false;
    }
    window->CountResult(pc, count, maxCount, std::move(failAction), std::move(winAction));
    return true;
}

void Interface::SetLevelLabel() {
    // The stored level counts from zero here: 0 is shown as "LEVEL 1".
    if (_levelLabel) {
        // Widened: the largest stored level still gets a label one above it.
        _levelLabel->SetText("LEVEL " +
                             std::to_string(std::int64_t{Vantor::Saves::Saves::Level()} + 1));
    }
}

void Interface::Reflect(engine::assets::TypeBuilder<Interface>& type) {
    type.Field("_startState", &Interface::_startState)
        .Field("_levelLabel", &Interface::_levelLabel)
        .Field("_windows", &Interface::_windows)
        .Field("_pointsCountWindow", &Interface::_pointsCountWindow)
        .State("_currentWindow", &Interface::_currentWindow);
}
