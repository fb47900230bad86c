/*
 * Appends corners and index triples to one growing MeshData until Take hands it out. Flat
 * triangles and quads all end in AddFlatPolygon, which gives each face fresh vertices, so
 * neighbouring faces share none and keep hard edges. Transform touches everything collected so
 * far, so a part with its own placement needs its own builder before Append.
 */
#include "engine/render/MeshBuilder.h"

#include <utility>

#include <glm/geometric.hpp>

namespace engine::render {

namespace {

glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return glm::normalize(glm::cross(b - a, c - a));
}

}  // namespace

std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal) {
    _data.vertices.push_back(Vertex{position, glm::normalize(normal)});
    return static_cast<std::uint32_t>(_data.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _data.indices.insert(_data.indices.end(), {a, b, c});
}

void MeshBuilder::AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    AddFlatPolygon({a, b, c});
}

void MeshBuilder::AddFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    constexpr float kPlanar = 0.9999f;  // cosine of the largest bend still drawn as one face
    // The limit is a bend of about 0.8 degrees; past it each half gets its own normal.
    if (glm::dot(FaceNormal(a, b, c), FaceNormal(a, c, d)) > kPlanar) {
        AddFlatPolygon({a, b, c, d});
    } else {
        AddFlatTriangle(a, b, c);
        AddFlatTriangle(a, c, d);
    }
}

void MeshBuilder::AddFlatPolygon(const std::vector<glm::vec3>& corners) {
    // The sum of the fan's cross products weighs every triangle by its area.
    glm::vec3 normal(0.0f);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        normal += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
    }
    const std::uint32_t first = AddVertex(corners[0], normal);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        AddVertex(corners[i], normal);
    }
    // The corners went in back to back, so four of them give 0-1-2 and 0-2-3 counted from first.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        AddTriangle(first, first + i, first + i + 1);
    }
}

// A single negative scale component would mirror the mesh and reverse its winding.
void MeshBuilder::Transform(glm::vec3 scale, glm::vec3 offset) {
    for (Vertex& v : _data.vertices) {
        v.position = v.position * scale + offset;
        // Normals scale by the inverse so that they stay square to the stretched surface.
        v.normal = glm::normalize(v.normal / scale);
    }
}

void MeshBuilder::Append(const MeshData& part) {
    // Taken before the insert: with 4 vertices present, the part's index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(_data.vertices.size());
    _data.vertices.insert(_data.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::uint32_t index : part.indices) {
        _data.indices.push_back(base + index);
    }
}

MeshData MeshBuilder::Take() {
    return std::exchange(_data, MeshData{});
}

}  // namespace engine::render
