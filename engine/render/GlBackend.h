#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

class Mesh;
class Texture;
struct DrawBatch;

/// Draws frames with OpenGL 3.3 core or OpenGL ES 3.0 through libepoxy, shading each pixel about
/// once: every opaque batch in one instanced call, in the order FrameData gives (nearest first),
/// then the sea and the sky gradient where nothing nearer was drawn, the world-space interface
/// quads, the transparent batches, then the screen interface quads, one call per run of a
/// texture (textures uploaded on first use and again when they change). The caller makes a GL
/// context current before constructing it and keeps it current until it is destroyed. Per-mesh
/// buffers are made when a mesh is first drawn and kept; the instance buffer grows only when a
/// frame needs more room.
class GlBackend final : public RenderBackend {
public:
    /// Compiles the shaders, for GLSL ES 3.00 when `gles`, else for GLSL 3.30 core; a failure
    /// is logged with the shader log and leaves Ok() false.
    explicit GlBackend(bool gles = false);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    /// True when every shader program compiled and linked.
    bool Ok() const;
    /// Draws `frame` into the current framebuffer; does nothing when Ok() is false.
    void Draw(const FrameData& frame) override;
    /// Draw calls made by the last Draw: FrameData::DrawCalls() of that frame.
    int DrawCalls() const override { return _drawCalls; }
    /// The back buffer of the last frame (read it before the swap) as RGBA8 rows from the top.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    struct MeshBuffers {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    void SetCommonUniforms(const GlProgram& program, const FrameData& frame) const;
    /// Draws the sky where nothing was drawn; `afterSea` when an opaque sea is drawn already.
    void DrawSky(const FrameData& frame, bool afterSea);
    void DrawWater(const FrameData& frame);
    void UploadInstances(const FrameData& frame);
    void DrawInstanced(const FrameData& frame, const DrawBatch& batch);
    const MeshBuffers& Buffers(const Mesh& mesh);
    void DrawWorld(const FrameData& frame);
    /// Fills the interface vertex buffer with every quad of the frame.
    void UploadUi(const FrameData& frame);
    /// Draws the world (or screen) interface batches through `transform`.
    void DrawUi(const FrameData& frame, bool world, const glm::mat4& transform);
    GLuint TextureFor(const Texture* texture);

    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    struct GlTexture {
        GLuint name = 0;
        int version = -1;
    };

    GlProgram _sky;
    GlProgram _water;
    GlProgram _mesh;
    GlProgram _particle;
    GlProgram _ui;
    GLuint _uiVao = 0;
    GLuint _uiBuffer = 0;
    std::size_t _uiCapacity = 0;
    std::vector<UiVertex> _uiVertices;
    GLuint _white = 0;
    std::unordered_map<int, GlTexture> _textures;
    GLuint _emptyVao = 0;
    GLuint _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    std::unordered_map<int, MeshBuffers> _meshes;
    int _drawCalls = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine::render
