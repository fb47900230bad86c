/*
 * Checks the geometry of the meshes that MeshLibrary hands out by name. The EveryMesh suite runs
 * the same tests on each row of kCases: valid indices, unit normals, winding that agrees with them
 * and, for closed meshes, a surface without holes that faces outward. The tests after it cover
 * what differs from mesh to mesh, such as sizes, how the parts of the penguin and the ship fit
 * together, and which way sheets face. One test compares kCases with the library's own list of
 * names, so a new mesh needs a row there.
 */
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::render {
namespace {

struct Triangle {
    glm::vec3 a, b, c;
    glm::vec3 normals[3];
};

// Resolves the indices into separate triangles, keeping the corner order on which the winding
// tests depend. Indices are used unchecked, so they must lie within the vertices; an incomplete
// group of three at the end is dropped.
std::vector<Triangle> Triangles(const MeshData& data) {
    std::vector<Triangle> triangles;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const Vertex& a = data.vertices[data.indices[i]];
        const Vertex& b = data.vertices[data.indices[i + 1]];
        const Vertex& c = data.vertices[data.indices[i + 2]];
        triangles.push_back({a.position, b.position, c.position, {a.normal, b.normal, c.normal}});
    }
    return triangles;
}

/// How many times the closed surface winds round p, counting outward-facing surfaces as +1.
float WindingNumber(const std::vector<Triangle>& triangles, glm::vec3 p) {
    // Each triangle adds the signed solid angle it covers as seen from p: positive if p is behind
    // it, negative if in front. The point must not lie on the surface, where the angle jumps.
    float solidAngle = 0.0f;
    for (const Triangle& t : triangles) {
        const glm::vec3 a = t.a - p, b = t.b - p, c = t.c - p;
        const float la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
        const float numerator = glm::dot(a, glm::cross(b, c));
        const float denominator =
            la * lb * lc + glm::dot(a, b) * lc + glm::dot(a, c) * lb + glm::dot(b, c) * la;
        // The quotient is the tangent of half the angle. atan2 rather than atan keeps the result
        // right when the denominator is negative, for a triangle that covers more than half of the
        // view.
        solidAngle += 2.0f * std::atan2(numerator, denominator);
    }
    // A full sphere is 4 pi, so a point inside one closed part gives 1, outside 0, and where two
    // parts overlap 2.
    return solidAngle / (4.0f * std::numbers::pi_v<float>);
}

struct Case {
    const char* name;
    bool smooth;  // vertex normals follow the surface rather than each face
    bool closed;  // false: a one-sided sheet
};

const Case kCases[] = {
    {"box", false, true},
    {"plate", false, true},
    {"sphere", true, true},
    {"cylinder", false, true},
    {"cone", false, true},
    {"disc", false, false},
    {"circle", false, false},
    {"quad", false, false},
    {"iceberg", false, true},
    {"penguin", false, true},
    {"hull", false, true},
    {"penguinBody", false, true},
    {"penguinBelly", false, true},
    {"penguinBeak", false, true},
    {"penguinFeet", false, true},
    {"icePlate", false, true},
    {"penguinFlippers", false, true},
    {"shipDeck", false, true},
    {"shipCabin", false, true},
    {"shipTrim", false, true},
    {"ring", false, false},
};

// GoogleTest finds this by the argument's namespace and prints the mesh name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class EveryMesh : public testing::TestWithParam<Case> {
protected:
    // Dereferences the lookup unchecked; that the name exists is tested by
    // IsFoundWithTrianglesAndIndicesInRange.
    const MeshData& Data() const { return MeshLibrary::Find(GetParam().name)->Data(); }
};

TEST_P(EveryMesh, IsFoundWithTrianglesAndIndicesInRange) {
    const Mesh* mesh = MeshLibrary::Find(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), GetParam().name);
    const MeshData& data = mesh->Data();
    ASSERT_FALSE(data.indices.empty());
    EXPECT_EQ(data.indices.size() % 3, 0u);
    for (std::uint32_t index : data.indices) {
        ASSERT_LT(index, data.vertices.size());
    }
}

TEST_P(EveryMesh, NormalsAreUnitLength) {
    for (const Vertex& v : Data().vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST_P(EveryMesh, WindingAgreesWithNormals) {
    // Flat faces carry exactly their face normal; smooth ones stay close to it.
    const float least = GetParam().smooth ? 0.9f : 0.9999f;
    for (const Triangle& t : Triangles(Data())) {
        const glm::vec3 cross = glm::cross(t.b - t.a, t.c - t.a);
        // The length is twice the triangle's area. It is checked before normalising, which would
        // divide by zero for a triangle without area.
        ASSERT_GT(glm::length(cross), 1e-7f) << "degenerate triangle";
        for (const glm::vec3& normal : t.normals) {
            ASSERT_GT(glm::dot(glm::normalize(cross), normal), least);
        }
    }
}

TEST_P(EveryMesh, ClosedSurfacesHaveNoHolesAndFaceOutward) {
    if (!GetParam().closed) {
        GTEST_SKIP() << "one-sided";
    }
    const std::vector<Triangle> triangles = Triangles(Data());
    // Every edge is crossed once each way by the faces on either side of it.
    using Edge = std::array<float, 6>;
    // Edges are keyed by the positions of their ends, not by indices, since faces with their own
    // normals have their own copies of a shared corner. Neighbouring faces must therefore agree on
    // a corner's coordinates exactly, not just nearly.
    std::map<Edge, int> edges;
    for (const Triangle& t : triangles) {
        const glm::vec3 corners[] = {t.a, t.b, t.c};
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 from = corners[i], to = corners[(i + 1) % 3];
            ++edges[{from.x, from.y, from.z, to.x, to.y, to.z}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const Edge back{edge[3], edge[4], edge[5], edge[0], edge[1], edge[2]};
        // A missing neighbour makes edges[back] insert a 0, which then differs from the count.
        // Inserting into a std::map leaves the running loop valid. Counts are compared with each
        // other rather than with 1, so parts that share an edge still pass.
        ASSERT_EQ(edges[back], count)
            << "edge from " << edge[0] << ", " << edge[1] << ", " << edge[2];
    }
    // Just behind every face lies the inside of the surface, which an inside-out part would not.
    for (const Triangle& t : triangles) {
        const glm::vec3 centre = (t.a + t.b + t.c) / 3.0f;
        const glm::vec3 behind = centre - 1e-4f * glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
        // The edge test alone would pass a part turned inside out, as its edges still pair up.
        // Behind such a face lies the outside, where the number is 0. Overlapping parts give 2 or
        // more and pass.
        ASSERT_GT(WindingNumber(triangles, behind), 0.5f)
            << "face at " << centre.x << ", " << centre.y << ", " << centre.z;
    }
}

INSTANTIATE_TEST_SUITE_P(MeshLibrary, EveryMesh, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, which limits what a mesh in kCases can be
                             // called.
                             return std::string(info.param.name);
                         });

TEST(MeshLibrary, CasesCoverEveryName) {
    std::set<std::string> tested;
    for (const Case& c : kCases) {
        tested.insert(c.name);
    }
    const std::vector<std::string>& names = MeshLibrary::Names();
    // Comparing sets finds both a mesh without a row and a row without a mesh, whatever their
    // order.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), tested);
}

TEST(MeshLibrary, BoundsMatchTheirSizes) {
    // About 0.577, the distance from the centre to a corner; a side is half that away. The plate
    // thus reaches from -0.289 to 0.577 along z, a depth of 0.866.
    const float corner = 1.0f / std::sqrt(3.0f);  // of a unit equilateral triangle
    struct Bounds {
        const char* name;
        glm::vec3 min, max;
    };
    // The icePlate numbers are those of a triangle 2 wide and 1 deep, shrunk to 0.96 about its
    // centroid at z = 1/3: the near side lies at 1/3 - 0.96/3 = 0.0133, the far corner at 1/3 +
    // 0.96 * 2/3 = 0.9733.
    const Bounds cases[] = {
        {"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"plate", {-0.5f, -0.1f, -corner / 2.0f}, {0.5f, 0.1f, corner}},
        {"icePlate", {-0.96f, -0.5f, 0.04f / 3.0f}, {0.96f, 0.5f, 1.0f - 0.04f * 2.0f / 3.0f}},
        {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"disc", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Bounds& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 min(INFINITY), max(-INFINITY);
        for (const Vertex& v : MeshLibrary::Find(c.name)->Data().vertices) {
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(min[axis], c.min[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(max[axis], c.max[axis], 1e-5f) << "axis " << axis;
        }
    }
}

struct Box3 {
    // Starts inverted, so that the first vertex sets both corners; a mesh without vertices would
    // leave it so.
    glm::vec3 min{INFINITY}, max{-INFINITY};
};

// The name must be one the library knows, since the lookup is not checked for null.
Box3 BoundsOf(const char* name) {
    Box3 box;
    for (const Vertex& v : MeshLibrary::Find(name)->Data().vertices) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
    }
    return box;
}

TEST(MeshLibrary, PenguinPartsMakeAPenguinOnItsFeetWithAWhiteFront) {
    std::size_t partTriangles = 0;
    for (const char* part :
         {"penguinBody", "penguinFlippers", "penguinBelly", "penguinBeak", "penguinFeet"}) {
        // Adds up indices, three to a triangle, as does the whole penguin's side of the
        // comparison.
        partTriangles += MeshLibrary::Find(part)->Data().indices.size();
    }
    EXPECT_EQ(MeshLibrary::Find("penguin")->Data().indices.size(), partTriangles);

    const Box3 whole = BoundsOf("penguin");
    // The origin lies under the feet, so a penguin placed at ground height stands on it, 0.5 tall.
    EXPECT_NEAR(whole.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(whole.max.y, 0.5f, 1e-6f);
    EXPECT_NEAR(whole.max.x, -whole.min.x, 1e-6f);
    EXPECT_NEAR(whole.max.x, 0.18f, 0.01f);
    EXPECT_EQ(BoundsOf("penguinFeet").min.y, whole.min.y);
    // The white front stands out of the dark body.
    EXPECT_GT(BoundsOf("penguinBelly").max.z, BoundsOf("penguinBody").max.z + 0.005f);
}

TEST(MeshLibrary, ShipPartsStandOnTheHullWithTheDeckWhereTheCrowdStands) {
    const Box3 hull = BoundsOf("hull");
    EXPECT_NEAR(hull.max.x, 0.5f, 1e-6f);
    EXPECT_NEAR(hull.min.x, -0.5f, 1e-6f);
    EXPECT_NEAR(hull.max.z - hull.min.z, 2.4f, 1e-5f);
    // The crowd stands at y = 0.3: the planking's top, inside the bulwark round it.
    const Box3 deck = BoundsOf("shipDeck");
    EXPECT_NEAR(deck.max.y, 0.3f, 1e-6f);
    EXPECT_GT(hull.max.y, deck.max.y);
    // Compares only the footprint in x and z, not the height. The margin is how far the inner box
    // may stick out.
    const auto within = [](const Box3& inner, const Box3& outer, float margin) {
        return inner.min.x >= outer.min.x - margin && inner.max.x <= outer.max.x + margin &&
               inner.min.z >= outer.min.z - margin && inner.max.z <= outer.max.z + margin;
    };
    // The deck and the cabin stand into the deck, the windows and the funnel on the cabin.
    const Box3 cabin = BoundsOf("shipCabin");
    const Box3 trim = BoundsOf("shipTrim");
    EXPECT_TRUE(within(deck, hull, 0.0f));
    EXPECT_TRUE(within(cabin, hull, 0.0f));
    // The cabin's underside is sunk below the planking, which leaves no gap between them.
    EXPECT_LT(cabin.min.y, deck.max.y);
    // Windows and funnel may stand out from the cabin's walls by up to 0.02.
    EXPECT_TRUE(within(trim, cabin, 0.02f));
    EXPECT_GE(trim.min.y, deck.max.y);
    EXPECT_LE(trim.min.y, cabin.max.y);
    // The deckhouse stands aft, leaving the fore deck to the crowd.
    EXPECT_LT(cabin.max.z, 0.0f);
}

TEST(MeshLibrary, RingIsTheRimOfTheCircle) {
    const Box3 ring = BoundsOf("ring");
    const Box3 circle = BoundsOf("circle");
    for (int axis = 0; axis < 3; ++axis) {
        // Equal bounds would also fit a filled circle, so the loop below checks that no vertex
        // lies near the middle.
        EXPECT_NEAR(ring.min[axis], circle.min[axis], 1e-6f);
        EXPECT_NEAR(ring.max[axis], circle.max[axis], 1e-6f);
    }
    for (const Vertex& v : MeshLibrary::Find("ring")->Data().vertices) {
        const float radius = glm::length(glm::vec2(v.position));
        ASSERT_GT(radius, 0.3f) << "the middle is open";
    }
}

TEST(MeshLibrary, SheetsFaceTheirWay) {
    const std::pair<const char*, glm::vec3> cases[] = {{"disc", {0.0f, 1.0f, 0.0f}},
                                                       {"circle", {0.0f, 0.0f, -1.0f}},
                                                       {"ring", {0.0f, 0.0f, -1.0f}},
                                                       {"quad", {0.0f, 0.0f, -1.0f}}};
    for (const auto& [name, facing] : cases) {
        for (const Vertex& v : MeshLibrary::Find(name)->Data().vertices) {
            // With normals of unit length, a dot product of 1 means the same direction.
            // WindingAgreesWithNormals ties the visible side of the triangles to these normals.
            ASSERT_NEAR(glm::dot(v.normal, facing), 1.0f, 1e-5f) << name;
        }
    }
}

TEST(MeshLibrary, FindReturnsTheSameMeshWithIdsInNameOrder) {
    const std::vector<std::string>& names = MeshLibrary::Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Mesh* mesh = MeshLibrary::Find(names[i]);
        ASSERT_NE(mesh, nullptr) << names[i];
        // A repeated lookup must return the same object, not an equal copy.
        EXPECT_EQ(MeshLibrary::Find(names[i]), mesh);
        // The id is the position in Names(), so adding a name in the middle shifts the ids after
        // it.
        EXPECT_EQ(mesh->Id(), static_cast<int>(i));
    }
}

TEST(MeshLibrary, UnknownNameIsNull) {
    EXPECT_EQ(MeshLibrary::Find("teapot"), nullptr);
    EXPECT_EQ(MeshLibrary::Find(""), nullptr);
}

}  // namespace
}  // namespace engine::render
