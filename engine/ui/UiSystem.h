#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/FrameSource.h"
#include "engine/ui/UiFrame.h"

namespace engine::core {
class Component;
class GameObject;
class Scene;
}  // namespace engine::core

namespace engine::ui {

class Canvas;
class PointerHandler;
class RectTransform;

/// Runs the interface of a scene: lays it out, hands pointer presses to its elements and adds
/// its quads to every drawn frame. Add it to the FrameLoop after the input system and to the
/// RenderSystem as a source. Presses are game logic: they are delivered at the start of the
/// update stage, so what a click creates starts in the next frame, like anything an Update makes.
///
/// Order: canvases in increasing sortOrder (equal ones in creation order); within a canvas the
/// hierarchy, parents before children, siblings in order; later is drawn above. Inactive objects
/// and what is below them are skipped; enabled CanvasGroups multiply their alpha into everything
/// below them. World-space canvases are drawn in the scene and take no presses or raycasts.
///
/// Presses: a pointer down goes to the topmost element under the pointer, to the first active,
/// enabled PointerHandler component on it or its nearest ancestor with one (none when that
/// element has none: it still takes the press). The matching pointer up goes to that same
/// handler, with PointerEvent::over naming the topmost handler under the release, so a handler
/// can tell whether the release is on it. A down is delivered where the pointer went down and an
/// up at the frame's last pointer position, so travel made in the frame of a press is kept.
class UiSystem final : public core::FrameSystem, public render::FrameSource {
public:
    explicit UiSystem(core::Scene& scene);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The system that game code asks (set by the app; null when none). A system that is
    /// destroyed stops being current.
    static UiSystem* Current();
    static void SetCurrent(UiSystem* system);

    /// Lays the interface out.
    void BeginFrame(int frame) override;
    /// Delivers this frame's pointer down and up, before the components' Update.
    void DispatchEvents() override;
    /// Lays the interface out and adds each enabled Graphic's quads in drawing order.
    void Contribute(render::FrameData& frame) override;

    /// The objects of screen canvases hit at `point` (screen pixels, bottom-left origin), topmost
    /// first: those with
    /// an enabled Graphic whose raycastTarget is on and whose rectangle holds the point, and no
    /// enabled CanvasGroup with blocksRaycasts off on them or above them.
    std::vector<core::GameObject*> RaycastAll(const glm::vec2& point);
    /// True when anything of the interface is hit at the pointer's current position.
    bool IsPointerOverUi();

private:
    struct Target {
        core::Component* component = nullptr;
        PointerHandler* handler = nullptr;
    };

    /// Fills _canvases with the scene's active canvases in drawing order.
    void CollectCanvases();
    /// Calls visit(object, frame, alpha, blocksRaycasts) for every object of every canvas in
    /// drawing order, laying them out on the way.
    template <class Visit>
    void Walk(Visit& visit);
    /// The same for one canvas.
    template <class Visit>
    void WalkCanvas(Canvas& canvas, Visit& visit);
    template <class Visit>
    void WalkObject(core::GameObject& object, const UiFrame& frame, float alpha, bool blocks,
                    Visit& visit);
    /// Fills _hits with the objects hit at `point`, topmost first.
    void Raycast(const glm::vec2& point);
    /// The handler that takes a press at `point`.
    Target TargetAt(const glm::vec2& point);

    /// Lays out every object of every canvas: their rect transforms placed in their parents'
    /// frames and their transforms kept in step.
    void Layout();
    /// Fills _layout with the objects the layout visits, in walking order.
    void CollectLayout();
    void CollectLayout(core::GameObject& object, int parent);

    core::Scene* _scene;
    std::vector<Canvas*> _canvases;
    // What the layout visits, kept while the scene's shape and its canvases stay the same: each
    // canvas (its frame at the root), then the objects under it, each with the index of the one
    // whose frame it is placed in.
    struct LayoutNode {
        Canvas* canvas = nullptr;
        RectTransform* rect = nullptr;
        int parent = -1;
    };
    std::vector<LayoutNode> _layout;
    std::vector<UiFrame> _layoutFrames;
    std::vector<Canvas*> _layoutCanvases;
    std::uint64_t _layoutVersion = 0;
    bool _layoutKept = false;
    std::vector<core::GameObject*> _hits;
    core::Ref<core::Component> _pressed;
    PointerHandler* _pressedHandler = nullptr;
    int _frame = 0;
};

}  // namespace engine::ui
