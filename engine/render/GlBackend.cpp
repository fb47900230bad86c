#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/FrameData.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

// Attribute locations shared by the mesh and particle shaders.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kModel = 2;  // four vec4 columns: 2 to 5
constexpr GLuint kColor = 6;

std::string Fogged(std::string_view fragment) {
    return std::string(shaders::kFog) + std::string(fragment);
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The sea is a square this far to each side of the camera: as far as the fog hides everything.
float SeaHalfSize(const FrameData& frame) {
    return frame.fogEnd;
}

// The rows of pixels [first, last), counted from the bottom, in which the sky can show past an
// opaque sea: all but a band along the bottom (or the top) that the sea fills from side to side.
std::pair<int, int> SkyRows(const FrameData& frame) {
    const glm::mat4 toClip = frame.projection * frame.view;
    const glm::mat4 toWorld = glm::inverse(toClip);
    // Whether the sea is drawn at the middle of a row, at x: the ray through that point meets the
    // sea's square short of the far plane, near which depth would round to the cleared value.
    const auto sea = [&](float x, int row) {
        const glm::vec2 ndc(2.0f * x / float(frame.width) - 1.0f,
                            2.0f * (float(row) + 0.5f) / float(frame.height) - 1.0f);
        const glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1.0f, 1.0f);
        const glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
        const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
        const float level = frame.waterLevel;
        if ((a.y - level) * (b.y - level) >= 0.0f) {
            return false;
        }
        const glm::vec3 p = a + (level - a.y) / (b.y - a.y) * (b - a);
        const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
        return std::abs(p.x - frame.cameraPosition.x) <= SeaHalfSize(frame) &&
               std::abs(p.z - frame.cameraPosition.z) <= SeaHalfSize(frame) &&
               clip.z < (1.0f - 1e-5f) * clip.w;
    };
    // What the sea covers on screen is convex, so it fills a row wherever it holds both ends,
    // taken a pixel beyond the screen's sides, and along each side its rows are one run: from
    // two rows beyond an edge, a bisection finds how far the run goes. The band is kept two rows
    // short of it against rounding.
    const int rows = frame.height + 4;
    const auto band = [&](bool fromBottom) {
        int reach = rows;
        for (const float x : {-1.0f, float(frame.width) + 1.0f}) {
            const auto at = [&](int n) { return fromBottom ? n - 2 : frame.height + 1 - n; };
            if (!sea(x, at(0))) {
                return 0;
            }
            int in = 0;  // the sea holds rows 0 to `in` from the edge, not row `out`
            int out = rows;
            while (out - in > 1) {
                const int mid = (in + out) / 2;
                if (sea(x, at(mid))) {
                    in = mid;
                } else {
                    out = mid;
                }
            }
            reach = std::min(reach, in + 1);
        }
        return std::max(reach - 4, 0);
    };
    if (const int bottom = band(true); bottom > 0) {
        return {std::min(bottom, frame.height), frame.height};
    }
    return {0, frame.height - std::min(band(false), frame.height)};
}

}  // namespace

GlBackend::GlBackend(bool gles)
    : _sky("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles),
      _water("water", shaders::kWaterVertex, Fogged(shaders::kWaterFragment), gles),
      _mesh("mesh", shaders::kMeshVertex, Fogged(shaders::kMeshFragment), gles),
      _particle("particle", shaders::kParticleVertex, Fogged(shaders::kParticleFragment), gles),
      _ui("ui", shaders::kUiVertex, shaders::kUiFragment, gles) {
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceBuffer);

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiBuffer);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(4 * sizeof(float)));
    glBindVertexArray(0);

    // Plain-colour quads sample this one white texel.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlBackend::~GlBackend() {
    for (const auto& [id, buffers] : _meshes) {
        glDeleteVertexArrays(1, &buffers.vao);
        glDeleteBuffers(1, &buffers.vertices);
        glDeleteBuffers(1, &buffers.indices);
    }
    for (const auto& [id, texture] : _textures) {
        glDeleteTextures(1, &texture.name);
    }
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_uiBuffer);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_emptyVao);
}

bool GlBackend::Ok() const {
    return _sky.Ok() && _water.Ok() && _mesh.Ok() && _particle.Ok() && _ui.Ok();
}

void GlBackend::Draw(const FrameData& frame) {
    _drawCalls = 0;
    _width = frame.width;
    _height = frame.height;
    if (!Ok()) {
        return;
    }
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);  // a clear writes depth only when the mask allows it
    if (frame.hasCamera) {
        // The sky fills every pixel that nothing else does: its colour need not be cleared.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(frame.skyHorizonColor.r, frame.skyHorizonColor.g, frame.skyHorizonColor.b,
                     1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    UploadUi(frame);
    if (frame.hasCamera) {
        DrawWorld(frame);
    }
    // Pixels with the origin at the bottom-left; z stays 0.
    const glm::mat4 screen = glm::ortho(0.0f, float(frame.width), 0.0f, float(frame.height));
    DrawUi(frame, false, screen);
}

void GlBackend::DrawWorld(const FrameData& frame) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // MeshData winds a triangle so that cross(b - a, c - a) points outward. The engine's axes are
    // left-handed and keep their handedness all the way to the screen, so from outside such a
    // triangle turns clockwise there.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    UploadInstances(frame);
    // Software GL spends its time on pixels, so each is shaded about once: the opaque batches
    // go first, nearest first, then the sea and last the sky, each only where nothing nearer is.
    // A see-through sea blends over the sky and hides what is under it, so then both go first.
    const bool seeThroughSea = frame.water && frame.waterColor.a < 1.0f;
    if (seeThroughSea) {
        DrawSky(frame, false);
        DrawWater(frame);
    }
    const auto transparent = std::find_if(frame.batches.begin(), frame.batches.end(),
                                          [](const DrawBatch& batch) { return batch.transparent; });
    for (auto batch = frame.batches.begin(); batch != transparent; ++batch) {
        DrawInstanced(frame, *batch);
    }
    if (!seeThroughSea) {
        if (frame.water) {
            DrawWater(frame);
        }
        DrawSky(frame, frame.water);
    }
    // World-space canvases go after everything opaque, which hides them, and before the
    // transparent batches, which blend over them.
    DrawUi(frame, true, frame.projection * frame.view);
    for (auto batch = transparent; batch != frame.batches.end(); ++batch) {
        DrawInstanced(frame, *batch);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void GlBackend::UploadUi(const FrameData& frame) {
    if (frame.uiBatches.empty()) {
        return;
    }
    _uiVertices.clear();
    for (const UiQuad& q : frame.uiQuads) {
        const glm::vec4& c = q.color;
        // Texture rows run from the top, so v grows downward while y grows upward.
        const UiVertex corners[4] = {{q.min.x, q.min.y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a},
                                     {q.max.x, q.min.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a},
                                     {q.max.x, q.max.y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a},
                                     {q.min.x, q.max.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            _uiVertices.push_back(corners[i]);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    const std::size_t bytes = _uiVertices.size() * sizeof(UiVertex);
    if (bytes > _uiCapacity) {
        _uiCapacity = std::max(bytes, 2 * _uiCapacity);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _uiVertices.data());
}

void GlBackend::DrawUi(const FrameData& frame, bool world, const glm::mat4& transform) {
    const auto drawn = [world](const UiBatch& batch) { return batch.world == world; };
    if (std::none_of(frame.uiBatches.begin(), frame.uiBatches.end(), drawn)) {
        return;
    }
    // Panels in the scene are hidden by what is in front of them but hide nothing themselves.
    if (world) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_uiVao);
    glUseProgram(_ui.Id());
    glUniform1i(_ui.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint transformAt = _ui.Uniform("uTransform");
    for (const UiBatch& batch : frame.uiBatches) {
        if (!drawn(batch)) {
            continue;
        }
        const glm::mat4 placed = world ? transform * batch.model : transform;
        glUniformMatrix4fv(transformAt, 1, GL_FALSE, glm::value_ptr(placed));
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glDrawArrays(GL_TRIANGLES, batch.first * 6, batch.count * 6);
        ++_drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

GLuint GlBackend::TextureFor(const Texture* texture) {
    if (!texture) {
        return _white;
    }
    GlTexture& t = _textures[texture->Id()];
    if (t.name == 0) {
        glGenTextures(1, &t.name);
    }
    glBindTexture(GL_TEXTURE_2D, t.name);
    if (t.version != texture->Version()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = texture->Version();
    }
    return t.name;
}

void GlBackend::SetCommonUniforms(const GlProgram& program, const FrameData& frame) const {
    glUseProgram(program.Id());
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(frame.fogColor));
    glUniform2f(program.Uniform("uFogRange"), frame.fogStart, frame.fogEnd);
    glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(frame.ambientColor));
}

void GlBackend::DrawSky(const FrameData& frame, bool afterSea) {
    glUseProgram(_sky.Id());
    // Without the translation, a point on the far plane is a view direction.
    const glm::mat4 rotation(glm::mat3(frame.view));
    const glm::mat4 inverse = glm::inverse(frame.projection * rotation);
    glUniformMatrix4fv(_sky.Uniform("uInverseViewRotationProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(_sky.Uniform("uSkyTop"), 1, glm::value_ptr(frame.skyTopColor));
    glUniform3fv(_sky.Uniform("uSkyHorizon"), 1, glm::value_ptr(frame.skyHorizonColor));
    // On the far plane, where the cleared depth is: it shows only where nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyVao);
    // Software GL rasterises even the pixels that fail the depth test, so the rows that the sea
    // fills are cut off.
    if (afterSea) {
        const auto [first, last] = SkyRows(frame);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, first, frame.width, last - first);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LESS);
    ++_drawCalls;
}

void GlBackend::DrawWater(const FrameData& frame) {
    SetCommonUniforms(_water, frame);
    glUniform1f(_water.Uniform("uHalfSize"), SeaHalfSize(frame));
    glUniform1f(_water.Uniform("uWaterLevel"), frame.waterLevel);
    glUniform1f(_water.Uniform("uTime"), frame.time);
    glUniform4fv(_water.Uniform("uWaterColor"), 1, glm::value_ptr(frame.waterColor));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Blending reads every pixel back: only a see-through sea pays for it.
    if (frame.waterColor.a < 1.0f) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++_drawCalls;
}

void GlBackend::UploadInstances(const FrameData& frame) {
    const std::size_t bytes = frame.instances.size() * sizeof(InstanceData);
    if (bytes == 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    if (bytes > _instanceCapacity) {
        _instanceCapacity = std::max(bytes, 2 * _instanceCapacity);
    }
    // Orphan last frame's storage so the driver need not wait for it, then fill the start.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());
}

void GlBackend::DrawInstanced(const FrameData& frame, const DrawBatch& batch) {
    const bool particle = batch.shading == Shading::Particle;
    const GlProgram& program = particle ? _particle : _mesh;
    SetCommonUniforms(program, frame);
    if (particle) {
        // Rows of the view's rotation are the camera's axes in the world.
        const glm::vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
        const glm::vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
        glUniform3fv(program.Uniform("uCameraRight"), 1, glm::value_ptr(right));
        glUniform3fv(program.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    } else {
        glUniform1i(program.Uniform("uLit"), batch.shading == Shading::Lit ? 1 : 0);
    }
    glEnable(GL_DEPTH_TEST);
    if (batch.transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Only closed, lit meshes drop their far sides: flat unlit ones may be seen from behind.
    if (!batch.transparent && batch.shading == Shading::Lit) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }

    const MeshBuffers& buffers = Buffers(*batch.mesh);
    glBindVertexArray(buffers.vao);
    // This batch's instances start `first` records into the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            Offset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, color)));
    glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                            batch.count);
    ++_drawCalls;
}

const GlBackend::MeshBuffers& GlBackend::Buffers(const Mesh& mesh) {
    auto [it, added] = _meshes.try_emplace(mesh.Id());
    MeshBuffers& buffers = it->second;
    if (!added) {
        return buffers;
    }
    const MeshData& data = mesh.Data();
    buffers.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &buffers.vao);
    glGenBuffers(1, &buffers.vertices);
    glGenBuffers(1, &buffers.indices);
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          Offset(offsetof(Vertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // The instance attributes; their pointers are set per batch.
    for (GLuint location = kModel; location <= kColor; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    return buffers;
}

bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (_width <= 0 || _height <= 0) {
        return false;
    }
    width = _width;
    height = _height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run from the bottom up.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    }
    return true;
}

}  // namespace engine::render
