#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

class Mesh;

/// How a batch is shaded.
enum class Shading : unsigned char {
    Lit,       ///< directional plus ambient light, fog
    Unlit,     ///< flat colour, fog
    Particle,  ///< camera-facing quads of flat colour, fog
};

/// One drawn copy of a mesh.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
};

/// Copies of one mesh drawn in one instanced call: instances [first, first + count).
struct DrawBatch {
    const Mesh* mesh;
    Shading shading;
    bool transparent;
    int first;
    int count;
};

/// Everything a backend needs to draw one frame; built by RenderList, reused from frame to frame.
struct FrameData {
    int width = 0;
    int height = 0;
    float time = 0.0f;
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    /// Direction the light travels (unit), its colour times intensity, and the ambient light.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambientColor{0.4f};
    glm::vec3 fogColor{0.8f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    glm::vec3 skyTopColor{0.4f, 0.6f, 0.9f};
    glm::vec3 skyHorizonColor{0.8f, 0.9f, 1.0f};
    bool water = true;
    glm::vec4 waterColor{0.1f, 0.3f, 0.5f, 1.0f};
    float waterLevel = 0.0f;

    /// Opaque batches first, then transparent ones; each sorted by shading and mesh.
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;

    /// The draw calls a backend makes for this frame: the sky, the water, one per batch; none
    /// without a camera (the screen is only cleared).
    int DrawCalls() const {
        return hasCamera ? 1 + (water ? 1 : 0) + static_cast<int>(batches.size()) : 0;
    }
};

}  // namespace engine::render
