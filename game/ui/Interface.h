#pragma once

#include <functional>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/GameScreen.h"
#include "game/flow/WindowType.h"
#include "game/flow/Singleton.h"

namespace engine::ui {
class Text;
}

class CompleteWindow;
class FailWindow;

namespace FloeRunner {
class PointsCountWindow;
}

/// The user-interface root: the start panel, the level label, the two end windows and the
/// result counting window, all set in the scene. It is the game manager's screen: the manager
/// switches it through SetWindow, refreshes the label through SetLevelLabel and hands a finished
/// run to the counting window through CountResult.
class Interface : public Singleton<Interface, FloeRunner::GameScreen> {
public:
    /// The two end windows.
    struct WindowsPreset {
        engine::core::Ref<CompleteWindow> Complete;
        engine::core::Ref<FailWindow> Fail;

        static void Reflect(engine::assets::StructFields<WindowsPreset>& fields);
    };

    const WindowsPreset& Windows() const { return _windows; }
    /// The result counting window; null when the scene sets none.
    FloeRunner::PointsCountWindow* PointsCountWindow() const;

    /// Switches the screen: the start panel is active only for Start; Fail shows the fail window
    /// and Complete the complete window after one second (Show(1)), every other end window is
    /// hidden. Parts the scene does not set are skipped; other values do nothing.
    void SetWindow(WindowType type) override;
    /// Sets the level label, when there is one, to "LEVEL " and the saved level number + 1.
    void SetLevelLabel() override;
    /// Starts the count on the result counting window (PointsCountWindow::CountResult); false
    /// when the scene sets none.
    bool CountResult(float pc, int count, int maxCount, std::function<void()> failAction,
                     std::function<void()> winAction) override;

    /// The screen last asked for through SetWindow (Start before the first call).
    WindowType CurrentWindow() const { return _currentWindow; }

    /// Declares `_startState`, `_levelLabel`, `_windows`, `_pointsCountWindow`, `_currentWindow`.
    static void Reflect(engine::assets::TypeBuilder<Interface>& type);

private:
    engine::core::Ref<engine::core::GameObject> _startState;
    engine::core::Ref<engine::ui::Text> _levelLabel;
    WindowsPreset _windows;
    engine::core::Ref<FloeRunner::PointsCountWindow> _pointsCountWindow;
    WindowType _currentWindow = WindowType::Start;
};
