#include "engine/render/RenderList.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

namespace {

// Sort key: transparent last, then shading, then mesh, so that equal batch keys (the upper 32
// bits) make one batch; the lower 32 bits order a batch by distance from the camera, nearest
// first when opaque (what is hidden behind it then fails the depth test before it is shaded),
// farthest first when transparent (each blends over what lies behind it). Equal distances keep
// the order the items were made in.
std::uint64_t BatchKey(std::uint64_t key) {
    return key >> 32;
}

std::uint64_t Key(bool transparent, Shading shading, const Mesh& mesh, float depth) {
    // Read as unsigned integers, float bits order as the floats do once a negative one has all
    // its bits flipped and any other its sign bit; adding 0 makes -0 a plain 0.
    std::uint32_t bits = 0;
    const float d = depth + 0.0f;
    std::memcpy(&bits, &d, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return (std::uint64_t(transparent) << 63) | (std::uint64_t(shading) << 56) |
           (std::uint64_t(mesh.Id() & 0xffffff) << 32) | (transparent ? ~bits : bits);
}

bool InScene(const core::Component& c, const core::Scene& scene) {
    return c.HasGameObject() && &c.GetScene() == &scene && c.IsActiveAndEnabled() &&
           !c.IsDestroyPending();
}

template <class T>
const T* FirstIn(const core::Scene& scene) {
    const T* found = nullptr;
    T::ForEach([&](const T& t) {
        if (!found && InScene(t, scene)) {
            found = &t;
        }
    });
    return found;
}

}  // namespace

void RenderList::Build(const core::Scene& scene, int width, int height, float time,
                       FrameData& frame) {
    frame.width = width;
    frame.height = height;
    frame.time = time;
    frame.batches.clear();
    frame.instances.clear();
    frame.uiQuads.clear();
    frame.uiBatches.clear();

    const Camera* camera = FirstIn<Camera>(scene);
    frame.hasCamera = camera && width > 0 && height > 0;
    if (!frame.hasCamera) {
        return;
    }
    frame.view = camera->View();
    frame.projection = camera->Projection(float(width) / float(height));
    frame.cameraPosition = camera->GetTransform().Position();

    if (const Light* light = FirstIn<Light>(scene)) {
        frame.lightDirection = glm::normalize(light->GetTransform().Forward());
        frame.lightColor = light->Color() * light->Intensity();
    } else {
        frame.lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
        frame.lightColor = glm::vec3(1.0f);
    }
    static const RenderSettings defaults;  // a bare instance: never drawn, never found
    const RenderSettings* settings = FirstIn<RenderSettings>(scene);
    const RenderSettings& s = settings ? *settings : defaults;
    frame.ambientColor = s.ambientColor;
    frame.fogColor = s.fogColor;
    frame.fogStart = s.fogStart;
    frame.fogEnd = s.fogEnd;
    frame.skyTopColor = s.skyTopColor;
    frame.skyHorizonColor = s.skyHorizonColor;
    frame.water = s.water;
    frame.waterColor = s.waterColor;
    frame.waterLevel = s.waterLevel;

    _items.clear();
    _keys.clear();
    // Distance in front of the camera, along its view direction.
    const glm::vec4 depthRow(frame.view[0][2], frame.view[1][2], frame.view[2][2],
                             frame.view[3][2]);
    const auto Add = [&](bool transparent, Shading shading, const Mesh& mesh,
                         const InstanceData& instance) {
        const float depth = glm::dot(depthRow, instance.model[3]);
        _keys.push_back(SortKey{Key(transparent, shading, mesh, depth),
                                static_cast<std::uint32_t>(_items.size())});
        _items.push_back(Item{instance, &mesh});
    };
    Drawable::ForEach([&](const Drawable& d) {
        const Mesh* mesh = InScene(d, scene) ? d.GetMesh() : nullptr;
        if (!mesh) {
            return;
        }
        const glm::vec4 color = d.Color();
        Add(color.a < 1.0f, d.Unlit() ? Shading::Unlit : Shading::Lit, *mesh,
            InstanceData{d.GetTransform().LocalToWorldMatrix(), color});
    });
    const Mesh* quad = MeshLibrary::Find("quad");
    ParticleSystem::ForEach([&](const ParticleSystem& system) {
        // The interface draws screen-space systems.
        if (!quad || system.screenSpace || !InScene(system, scene)) {
            return;
        }
        for (const Particle& p : system.Particles()) {
            const glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(p.size));
            Add(true, Shading::Particle, *quad, InstanceData{model, p.color});
        }
    });

    // Sorting bare keys moves far less than sorting the items, and std::stable_sort would
    // allocate every frame.
    std::sort(_keys.begin(), _keys.end());
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        const std::uint64_t key = _keys[i].key;
        const Item& item = _items[_keys[i].index];
        if (i == 0 || BatchKey(key) != BatchKey(_keys[i - 1].key)) {
            frame.batches.push_back(DrawBatch{item.mesh, Shading((key >> 56) & 0x7f),
                                              (key >> 63) != 0, static_cast<int>(i), 0});
        }
        ++frame.batches.back().count;
        frame.instances.push_back(item.instance);
    }
    // The opaque batches go nearest first as well, each by its first (nearest) instance, so that
    // what stands on a big mesh farther off (spots and icebergs on the slab of ice) hides its
    // pixels there before they are shaded.
    const auto opaqueEnd = std::find_if(frame.batches.begin(), frame.batches.end(),
                                        [](const DrawBatch& batch) { return batch.transparent; });
    std::sort(frame.batches.begin(), opaqueEnd, [this](const DrawBatch& a, const DrawBatch& b) {
        const auto nearest = [this](const DrawBatch& batch) {
            return std::uint32_t(_keys[static_cast<std::size_t>(batch.first)].key);
        };
        return nearest(a) != nearest(b) ? nearest(a) < nearest(b) : a.first < b.first;
    });
}

}  // namespace engine::render
