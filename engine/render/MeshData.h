#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::render {

/// One corner of a triangle: position and normal in the mesh's own axes.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

/// Triangles of a mesh: every three indices into `vertices` make one, wound counter-clockwise
/// when seen from the side the normals point to.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine::render
