/*
 * Fades a window in and out with tweens on its CanvasGroup and restarts its particles after the
 * fade-in. Show and Hide both return at once and leave the rest to tween callbacks, so they can
 * overlap; the counter _shows lets a late fade-out see that the window was shown again. Without a
 * group or a tween runner both take effect immediately.
 */
#include "game/ui/WindowCore.h"

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fade.h"

namespace {

using engine::core::GameObject;
using engine::core::Ref;
using engine::render::ParticleSystem;

using Particles = std::vector<Ref<ParticleSystem>>;

// The particle systems on `object` and on the children below it whose own flag is on.
void CollectParticles(const GameObject& object, Particles& out) {
    for (const auto& component : object.Components()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
            out.emplace_back(system);
        }
    }
    for (const engine::core::Transform* child : object.GetTransform().Children()) {
        // An inactive child cuts off its whole branch, including active objects further down.
        if (child->GetGameObject().ActiveSelf()) {
            CollectParticles(child->GetGameObject(), out);
        }
    }
}

void PlayAll(const Particles& particles) {
    for (const Ref<ParticleSystem>& system : particles) {
        // Tested here because the list may be played long after it was collected, when the fade
        // has ended.
        if (system) {
            system->Play(true);
        }
    }
}

}  // namespace

void WindowCore::Show(float time) {
    ++_shows;
    GameObject& window = GetGameObject();
    window.SetActive(true);
    auto* group = window.GetComponent<engine::ui::CanvasGroup>();
    Particles particles;
    // The list is fixed at this point: a child activated during the delay or the fade is not
    // played at its end.
    CollectParticles(window, particles);
    for (const Ref<ParticleSystem>& system : particles) {
        system->Stop(true);
    }
    engine::tween::Tweens* tweens = engine::tween::Tweens::Current();
    if (!group || !tweens) {
        // Nothing to fade with: the window is there at once.
        if (!group && !_reportedNoGroup) {
            _reportedNoGroup = true;
            engine::core::Log::Error("WindowCore: \"" + window.Path() +
                                     "\" has no CanvasGroup; it shows and hides without fading");
        }
        if (group) {
            group->SetAlpha(1.0f);
            group->SetInteractable(true);
        }
        PlayAll(particles);
        return;
    }
    group->SetAlpha(0.0f);
    engine::ui::FadeTo(*tweens, *group, 1.0f, FADE_IN_TIME)
        .Delay(time)
        .OnStart([group] { group->SetInteractable(true); })
        .OnComplete([particles] { PlayAll(particles); });
}

void WindowCore::Hide() {
    GameObject& window = GetGameObject();
    auto* group = window.GetComponent<engine::ui::CanvasGroup>();
    engine::tween::Tweens* tweens = engine::tween::Tweens::Current();
    if (group) {
        // Done before the fade so that the window takes no input while it is still partly visible.
        group->SetInteractable(false);
    }
    if (!group || !tweens) {
        if (group) {
            group->SetAlpha(0.0f);
        }
        window.SetActive(false);
        return;
    }
    // A Show after this Hide keeps the window: its fade-in would otherwise run on an inactive
    // object, as when the run ends right after it started.
    const Ref<WindowCore> self(this);
    // If Show made the counter 1, this fade remembers 1; another Show makes it 2, and the
    // completion then leaves the window active. The Ref covers a component that is gone by then.
    const std::uint32_t shows = _shows;
    engine::ui::FadeTo(*tweens, *group, 0.0f, FADE_OUT_TIME).OnComplete([self, shows] {
        if (self && self->_shows == shows) {
            self->GetGameObject().SetActive(false);
        }
    });
}

void WindowCore::Reflect(engine::assets::TypeBuilder<WindowCore>& type) {
    type.State("_shows", &WindowCore::_shows);
}
