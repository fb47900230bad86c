#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/FrameData.h"

namespace engine::core {
class Scene;
}

namespace engine::render {

/// Gathers what a scene shows into FrameData: the main camera, light and settings, and every
/// visible drawable and particle as an instance, grouped into one batch per mesh, shading and
/// transparency. Reuses its storage, so a steady scene builds its frames without allocating.
class RenderList {
public:
    /// Fills `frame` for a screen of `width` × `height` pixels at `time` seconds.
    void Build(const core::Scene& scene, int width, int height, float time, FrameData& frame);

private:
    struct Item {
        InstanceData instance;
        const Mesh* mesh;
    };
    std::vector<Item> _items;
    // One sort key per item, with the item's index in it.
    std::vector<std::uint64_t> _keys;
};

}  // namespace engine::render
