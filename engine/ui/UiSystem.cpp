/*
 * Turns the scene's canvases into placed rectangles, press events and quads. The frame start
 * places elements from a kept list of nodes, while drawing and raycasts walk the object tree
 * afresh and place the rectangles again as they go, so they also see changes made since the
 * layout. These paths share one list of canvases, sorted by order and refilled before each use,
 * and hand frames, alpha and raycast blocking down from parent to child. A press runs a raycast,
 * climbs from the topmost hit to a handler and remembers it until the release.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Returns a reference to the one static pointer, so the getter, the setter and the destructor all
// work on the same slot. It starts as null.
UiSystem*& CurrentSystem() {
    static UiSystem* current = nullptr;
    return current;
}

/// A screen-space particle system's particles as plain squares, centred on their positions
/// (screen pixels, as its element's transform is placed).
void AddParticles(const render::ParticleSystem& system, float alpha, render::FrameData& frame) {
    if (!system.screenSpace || !system.Enabled()) {
        return;
    }
    for (const render::Particle& p : system.Particles()) {
        const glm::vec2 centre(p.position);
        // Half the size goes to each side: size 10 at (100, 50) covers (95, 45) to (105, 55).
        const glm::vec2 half(p.size * 0.5f);
        glm::vec4 color = p.color;
        color.a *= alpha;
        frame.AddUiQuad(render::UiQuad{
            centre - half, centre + half, {0.0f, 0.0f}, {1.0f, 1.0f}, color, nullptr});
    }
}

/// Multiplies in the alpha, and the raycast blocking, of the object's enabled groups.
void ApplyGroups(const core::GameObject& object, float& alpha, bool& blocks) {
    // Works on the caller's running values, so groups stack: an alpha of 0.5 under another 0.5
    // leaves 0.25. Blocking can only be switched off; once false, a group further down cannot turn
    // it on again.
    for (const auto& component : object.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (group && group->Enabled()) {
            alpha *= group->Alpha();
            blocks = blocks && group->BlocksRaycasts();
        }
    }
}

}  // namespace

UiSystem::UiSystem(core::Scene& scene) : _scene(&scene) {}

UiSystem::~UiSystem() {
    // Only the current system clears the slot; destroying an older one leaves its replacement set.
    if (CurrentSystem() == this) {
        CurrentSystem() = nullptr;
    }
}

UiSystem* UiSystem::Current() {
    return CurrentSystem();
}

void UiSystem::SetCurrent(UiSystem* system) {
    CurrentSystem() = system;
}

void UiSystem::BeginFrame(int frame) {
    // Kept for the pointer events, which carry the frame number.
    _frame = frame;
    Layout();
}

void UiSystem::Layout() {
    // The walk that finds the rect transforms casts every component of every object; its result
    // is kept until an object is made, moved, switched or destroyed, or a component comes or goes.
    CollectCanvases();
    // The list of canvases is compared as well as the version, so a different drawing order also
    // rebuilds the nodes. Only the node list is kept: the frames below are worked out anew on
    // every call.
    if (!_layoutKept || _layoutVersion != _scene->StructureVersion() ||
        _layoutCanvases != _canvases) {
        CollectLayout();
    }
    _layoutFrames.resize(_layout.size());
    for (std::size_t i = 0; i < _layout.size(); ++i) {
        const LayoutNode& node = _layout[i];
        if (node.canvas) {
            _layoutFrames[i] = node.canvas->Frame();
            continue;
        }
        // A parent is always stored before its children, so its frame is already written in this
        // pass. Only canvas nodes have parent -1, and they have been dealt with above.
        const UiFrame parent = _layoutFrames[static_cast<std::size_t>(node.parent)];
        if (node.rect) {
            node.rect->SyncTransform(parent);
            _layoutFrames[i] = node.rect->Place(parent);
        } else {
            // An object without a RectTransform passes its parent's frame on, so rectangles below
            // it are placed as if it were not there.
            _layoutFrames[i] = parent;
        }
    }
}

void UiSystem::CollectLayout() {
    _layout.clear();
    for (Canvas* canvas : _canvases) {
        // The index is taken before the push, so it is the canvas's own position and becomes the
        // parent of its direct children.
        const int root = static_cast<int>(_layout.size());
        _layout.push_back(LayoutNode{canvas, nullptr, -1});
        for (core::Transform* child : canvas->GetTransform().Children()) {
            CollectLayout(child->GetGameObject(), root);
        }
    }
    // These record what the nodes were built from, for the test in Layout.
    _layoutCanvases = _canvases;
    _layoutVersion = _scene->StructureVersion();
    _layoutKept = true;
}

void UiSystem::CollectLayout(core::GameObject& object, int parent) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) {
        return;
    }
    RectTransform* rect = nullptr;
    for (const auto& component : object.Components()) {
        if (dynamic_cast<const Canvas*>(component.get())) {
            // Nothing has been added for this object yet, so leaving here keeps its whole subtree
            // out of the outer canvas.
            return;  // a nested canvas is laid out on its own
        }
        if (!rect) {
            rect = dynamic_cast<RectTransform*>(component.get());
        }
    }
    const int index = static_cast<int>(_layout.size());
    _layout.push_back(LayoutNode{nullptr, rect, parent});
    for (core::Transform* child : object.GetTransform().Children()) {
        CollectLayout(child->GetGameObject(), index);
    }
}

void UiSystem::DispatchEvents() {
    const platform::InputState& input = platform::Input::State();
    const bool down = input.PointerDownThisFrame();
    const bool up = input.PointerUpThisFrame();
    if (!down && !up) {
        return;
    }
    const float height = float(platform::Screen::Height());
    // Input counts y from the top, the layout from the bottom: on a screen 1920 high, y 100
    // becomes 1820.
    const auto screenPoint = [height](glm::vec2 top) { return glm::vec2(top.x, height - top.y); };
    if (down) {
        // Where the finger touched: travel made in the same frame is the drag's, not lost.
        const glm::vec2 at = screenPoint(input.PointerDownPosition());
        const Target target = TargetAt(at);
        // Stored before the handler is called, and replaced even when nothing was hit, so a
        // release never goes to the handler of an earlier press.
        _pressed = target.component;
        _pressedHandler = target.handler;
        if (target.handler) {
            target.handler->OnPointerDown(PointerEvent{at, _frame, target.handler});
        }
    }
    const glm::vec2 point = screenPoint(input.PointerPosition());
    // Comes after the down, so a press and release within one frame reach the handler in that
    // order.
    if (up) {
        const Target over = TargetAt(point);
        // The handler is a plain pointer, so it is used only while the reference to its component
        // still holds. Both are cleared before the call, so the handler runs with no press
        // pending.
        PointerHandler* pressed = _pressed ? _pressedHandler : nullptr;
        _pressed = nullptr;
        _pressedHandler = nullptr;
        if (pressed) {
            pressed->OnPointerUp(PointerEvent{point, _frame, over.handler});
        }
    }
}

void UiSystem::Contribute(render::FrameData& frame) {
    auto draw = [&frame](core::GameObject& object, const UiFrame& placed, float alpha, bool) {
        bool first = true;
        UiRect rect;
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->Enabled()) {
                // The screen rectangle is worked out at the first enabled graphic and shared by
                // the others on the object; objects without one skip the work.
                if (first) {
                    rect = placed.ScreenRect();
                    first = false;
                }
                graphic->AddQuads(rect, alpha, frame);
            } else if (const auto* particles =
                           dynamic_cast<const render::ParticleSystem*>(component.get())) {
                AddParticles(*particles, alpha, frame);
            }
        }
    };
    CollectCanvases();
    for (Canvas* canvas : _canvases) {
        if (canvas->IsWorldSpace()) {
            frame.BeginWorldCanvas(canvas->WorldMatrix());
        } else {
            frame.BeginScreenCanvas();
        }
        WalkCanvas(*canvas, draw);
    }
    // Leaves the frame in screen space, whatever kind of canvas came last.
    frame.BeginScreenCanvas();
}

std::vector<core::GameObject*> UiSystem::RaycastAll(const glm::vec2& point) {
    Raycast(point);
    // Returns a copy, since the next raycast refills the member list.
    return _hits;
}

bool UiSystem::IsPointerOverUi() {
    const glm::vec2 top = platform::Input::PointerPosition();
    Raycast(glm::vec2(top.x, float(platform::Screen::Height()) - top.y));
    return !_hits.empty();
}

void UiSystem::CollectCanvases() {
    _canvases.clear();
    core::Registered<Canvas>::ForEach([this](Canvas& canvas) {
        if (canvas.HasGameObject() && &canvas.GetScene() == _scene && canvas.IsActiveAndEnabled() &&
            !canvas.IsDestroyPending()) {
            // After every canvas of the same or a lower order: creation order among equals.
            const auto at = std::upper_bound(
                _canvases.begin(), _canvases.end(), canvas.SortOrder(),
                [](int order, const Canvas* other) { return order < other->SortOrder(); });
            // Inserting at the upper bound keeps the list sorted: with orders 0, 2, 5, another 2
            // lands between 2 and 5.
            _canvases.insert(at, &canvas);
        }
    });
}

template <class Visit>
void UiSystem::Walk(Visit& visit) {
    CollectCanvases();
    for (Canvas* canvas : _canvases) {
        WalkCanvas(*canvas, visit);
    }
}

template <class Visit>
void UiSystem::WalkCanvas(Canvas& canvas, Visit& visit) {
    core::GameObject& object = canvas.GetGameObject();
    float alpha = 1.0f;
    bool blocks = true;
    // Groups on the canvas object itself count too, for it and for everything walked below it.
    ApplyGroups(object, alpha, blocks);
    const UiFrame frame = canvas.Frame();
    visit(object, frame, alpha, blocks);
    for (core::Transform* child : object.GetTransform().Children()) {
        WalkObject(child->GetGameObject(), frame, alpha, blocks, visit);
    }
}

template <class Visit>
void UiSystem::WalkObject(core::GameObject& object, const UiFrame& parent, float alpha, bool blocks,
                          Visit& visit) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) {
        return;
    }
    // One look at the components (this runs for every element in every frame): a nested canvas
    // is walked on its own.
    RectTransform* rect = nullptr;
    for (const auto& component : object.Components()) {
        if (dynamic_cast<const Canvas*>(component.get())) {
            return;
        }
        if (!rect) {
            rect = dynamic_cast<RectTransform*>(component.get());
        }
    }
    UiFrame frame = parent;
    if (rect) {
        // Same order as in Layout: the transform is synced with the parent's frame, then the
        // rectangle is placed in it.
        rect->SyncTransform(parent);
        frame = rect->Place(parent);
    }
    // Alpha and blocking are this call's own copies, so groups here affect the object and its
    // descendants but not its siblings. They are applied before the visit so that the object
    // itself is included.
    ApplyGroups(object, alpha, blocks);
    visit(object, frame, alpha, blocks);
    for (core::Transform* child : object.GetTransform().Children()) {
        WalkObject(child->GetGameObject(), frame, alpha, blocks, visit);
    }
}

void UiSystem::Raycast(const glm::vec2& point) {
    _hits.clear();
    auto hit = [this, &point](core::GameObject& object, const UiFrame& placed, float, bool blocks) {
        if (!blocks) {
            return;
        }
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->Enabled() && graphic->RaycastTarget()) {
                if (placed.ScreenRect().Contains(point)) {
                    _hits.push_back(&object);
                }
                // The first enabled raycast target settles the object, hit or missed, so it is
                // listed at most once.
                return;
            }
        }
    };
    // Presses are on the screen: panels in the scene take none.
    CollectCanvases();
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsWorldSpace()) {
            WalkCanvas(*canvas, hit);
        }
    }
    // The walk runs in drawing order, bottom to top; reversed, the topmost hit is at the front.
    std::reverse(_hits.begin(), _hits.end());
}

UiSystem::Target UiSystem::TargetAt(const glm::vec2& point) {
    Raycast(point);
    if (_hits.empty()) {
        return {};
    }
    // Only the topmost hit is tried. If neither it nor its ancestors have a usable handler, the
    // press does not fall through to elements beneath.
    for (core::Transform* t = &_hits.front()->GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* handler = dynamic_cast<PointerHandler*>(component.get());
            if (handler && component->IsActiveAndEnabled() && !component->IsDestroyPending()) {
                // The same object under two types: the component for the reference that tracks it,
                // the handler for the calls.
                return Target{component.get(), handler};
            }
        }
    }
    return {};
}

}  // namespace engine::ui
