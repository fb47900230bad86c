#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

class Mesh;
class Texture;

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

/// One rectangle of the user interface, drawn over the scene: pixels with the origin at the
/// bottom-left of the screen, +y up (on a world-space canvas, the canvas's own coordinates); the
/// texture's uv rectangle (0..1, v from the top row) is multiplied by `color`. A null texture is
/// plain colour.
struct UiQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    glm::vec4 color;
    const Texture* texture;
};

/// Consecutive quads of one texture and canvas, drawn in one call: uiQuads [first, first + count).
/// A world batch is drawn in the scene, its quads placed by `model`.
struct UiBatch {
    const Texture* texture;
    int first;
    int count;
    bool world = false;
    glm::mat4 model{1.0f};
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

    /// Opaque batches first, nearest first (by their nearest instance), their instances nearest
    /// first; then transparent ones by shading and mesh, their instances farthest first. Depth
    /// is along the view direction to an instance's origin; equal depths keep creation order.
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    /// The user interface, in drawing order (back to front): world batches in the scene after
    /// its opaque batches, the others over everything else.
    std::vector<UiQuad> uiQuads;
    std::vector<UiBatch> uiBatches;
    /// The canvas that AddUiQuad adds to: the screen, or a world-space one placed by uiModel.
    bool uiWorld = false;
    glm::mat4 uiModel{1.0f};

    /// Makes the following quads part of a world-space canvas placed by `model`.
    void BeginWorldCanvas(const glm::mat4& model) {
        uiWorld = true;
        uiModel = model;
    }
    /// Makes the following quads part of the screen.
    void BeginScreenCanvas() { uiWorld = false; }

    /// Appends a quad, joining the last batch when it has the same texture and canvas. A quad of
    /// alpha 0 is left out: it changes no pixel, yet blending it would read every one it covers.
    void AddUiQuad(const UiQuad& quad) {
        if (quad.color.a <= 0.0f) {
            return;
        }
        if (uiBatches.empty() || uiBatches.back().texture != quad.texture ||
            uiBatches.back().world != uiWorld || (uiWorld && uiBatches.back().model != uiModel)) {
            uiBatches.push_back(UiBatch{quad.texture, static_cast<int>(uiQuads.size()), 0, uiWorld,
                                        uiWorld ? uiModel : glm::mat4(1.0f)});
        }
        uiQuads.push_back(quad);
        ++uiBatches.back().count;
    }

    /// The draw calls a backend makes for this frame: the sky, the water, one per batch and one
    /// per world interface batch (none of these without a camera: the screen is only cleared),
    /// then one per screen interface batch.
    int DrawCalls() const {
        int worldUi = 0;
        for (const UiBatch& batch : uiBatches) {
            worldUi += batch.world ? 1 : 0;
        }
        const int screenUi = static_cast<int>(uiBatches.size()) - worldUi;
        const int world =
            hasCamera ? 1 + (water ? 1 : 0) + static_cast<int>(batches.size()) + worldUi : 0;
        return world + screenUi;
    }
};

}  // namespace engine::render
