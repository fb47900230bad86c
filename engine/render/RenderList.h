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
/// transparency, in drawing order (FrameData::batches). Reuses its storage, so a steady scene
/// builds its frames without allocating.
class RenderList {
public:
    /// Fills `frame` for a screen of `width` × `height` pixels at `time` seconds.
    void Build(const core::Scene& scene, int width, int height, float time, FrameData& frame);

private:
    struct Item {
        InstanceData instance;
        const Mesh* mesh;
    };
    struct SortKey {
        std::uint64_t key;
        std::uint32_t index;  // into _items, breaking ties in the order items were made

        bool operator<(const SortKey& other) const {
            return key != other.key ? key < other.key : index < other.index;
        }
    };
    std::vector<Item> _items;
    std::vector<SortKey> _keys;
};

}  // namespace engine::render
