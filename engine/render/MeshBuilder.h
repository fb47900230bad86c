#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace engine::render {

/// Collects vertices and triangles into a MeshData. Flat faces get their own vertices carrying
/// the face normal (the low-poly look); smooth surfaces add shared vertices with their own normals.
/// Every triangle is counter-clockwise seen from the side its normal points to.
class MeshBuilder {
public:
    /// Adds a vertex with its own normal (made unit length) and returns its index.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal);
    /// Adds a triangle over vertices already added.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds a flat triangle on three vertices of its own.
    void AddFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    /// Adds a flat quad a-b-c-d; a bent one becomes the two flat triangles a-b-c and a-c-d.
    void AddFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    /// Adds a flat, convex polygon of at least three corners, fanned from the first.
    void AddFlatPolygon(const std::vector<glm::vec3>& corners);
    /// Scales, then moves, everything added so far. Scale components must be positive.
    void Transform(glm::vec3 scale, glm::vec3 offset);
    /// Adds the triangles of another mesh.
    void Append(const MeshData& part);
    /// Hands over the mesh built so far, leaving the builder empty.
    MeshData Take();

private:
    MeshData _data;
};

}  // namespace engine::render
