#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/vec2.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine::render {

namespace {

using Ring = std::vector<glm::vec3>;

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

/// `segments` points round the Y axis at height y, counter-clockwise seen from above, the first
/// straight ahead (+Z).
Ring Circle(int segments, float radius, float y) {
    Ring ring;
    for (int i = 0; i < segments; ++i) {
        const float angle = kTurn * static_cast<float>(i) / static_cast<float>(segments);
        ring.emplace_back(radius * std::sin(angle), y, radius * std::cos(angle));
    }
    return ring;
}

/// A rectangle at height y, counter-clockwise seen from above.
Ring Rectangle(float halfX, float minZ, float maxZ, float y) {
    return {{halfX, y, maxZ}, {halfX, y, minZ}, {-halfX, y, minZ}, {-halfX, y, maxZ}};
}

/// Adds the flat faces of a closed stack of rings, given from the top down, every ring
/// counter-clockwise seen from the top and all with the same number of points, except that the
/// first and last may be single points (poles). Other end rings are closed with a flat cap. The
/// rings follow the solid's outline, so one may lie above the ring before it when the outline
/// turns back up, as a wall round a floor does.
void AddStack(MeshBuilder& builder, const std::vector<Ring>& rings) {
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const Ring& upper = rings[r];
        const Ring& lower = rings[r + 1];
        const std::size_t n = std::max(upper.size(), lower.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            if (upper.size() == 1) {
                builder.AddFlatTriangle(upper[0], lower[i], lower[j]);
            } else if (lower.size() == 1) {
                builder.AddFlatTriangle(lower[0], upper[j], upper[i]);
            } else {
                builder.AddFlatQuad(lower[i], lower[j], upper[j], upper[i]);
            }
        }
    }
    if (rings.front().size() > 1) {
        builder.AddFlatPolygon(rings.front());
    }
    if (rings.back().size() > 1) {
        builder.AddFlatPolygon(Ring(rings.back().rbegin(), rings.back().rend()));
    }
}

MeshData Stack(const std::vector<Ring>& rings) {
    MeshBuilder builder;
    AddStack(builder, rings);
    return builder.Take();
}

/// A flat-shaded ball of radius 1 between two poles on the Y axis. `egg` above 0 makes the lower
/// half wider than the upper one.
MeshData Ball(int segments, int bands, float egg) {
    std::vector<Ring> rings{{{0.0f, 1.0f, 0.0f}}};
    for (int b = 1; b < bands; ++b) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(b) / bands;
        const float y = std::cos(polar);
        rings.push_back(Circle(segments, std::sin(polar) * (1.0f - egg * y), y));
    }
    rings.push_back({{0.0f, -1.0f, 0.0f}});
    return Stack(rings);
}

/// A part scaled, then moved into place.
MeshData Placed(MeshData part, glm::vec3 scale, glm::vec3 offset) {
    MeshBuilder builder;
    builder.Append(part);
    builder.Transform(scale, offset);
    return builder.Take();
}

MeshData Box() {
    return Stack({Rectangle(0.5f, -0.5f, 0.5f, 0.5f), Rectangle(0.5f, -0.5f, 0.5f, -0.5f)});
}

MeshData Plate() {
    // Corners of an equilateral triangle of side 1 lie 1/sqrt(3) from its centre.
    const float corner = 1.0f / std::sqrt(3.0f);
    return Stack({Circle(3, corner, 0.1f), Circle(3, corner, -0.1f)});
}

MeshData IcePlate() {
    // The triangle (-1, 0) (1, 0) (0, 1) in x and z, pivot at the middle of its base, drawn a
    // little inside its outline so that the seams between neighbouring plates show.
    constexpr float kInset = 0.96f;
    const glm::vec3 centroid(0.0f, 0.0f, 1.0f / 3.0f);
    const auto outline = [&](float y) {
        Ring ring;
        for (const glm::vec3 corner : {glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(1.0f, 0.0f, 0.0f),
                                       glm::vec3(-1.0f, 0.0f, 0.0f)}) {
            ring.push_back(centroid + (corner - centroid) * kInset + glm::vec3(0.0f, y, 0.0f));
        }
        return ring;
    };
    return Stack({outline(0.5f), outline(-0.5f)});
}

MeshData Sphere() {
    constexpr int kSegments = 16;
    constexpr int kBands = 12;
    constexpr float kRadius = 0.5f;
    MeshBuilder builder;
    const std::uint32_t top = builder.AddVertex({0.0f, kRadius, 0.0f}, {0.0f, 1.0f, 0.0f});
    for (int b = 1; b < kBands; ++b) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(b) / kBands;
        for (const glm::vec3& unit : Circle(kSegments, std::sin(polar), std::cos(polar))) {
            builder.AddVertex(unit * kRadius, unit);
        }
    }
    const std::uint32_t bottom = builder.AddVertex({0.0f, -kRadius, 0.0f}, {0.0f, -1.0f, 0.0f});
    // Band b (1-based) starts at vertex 1 + (b - 1) * kSegments.
    const auto at = [](int band, int i) {
        return static_cast<std::uint32_t>(1 + (band - 1) * kSegments + i % kSegments);
    };
    for (int i = 0; i < kSegments; ++i) {
        builder.AddTriangle(top, at(1, i), at(1, i + 1));
        for (int b = 1; b + 1 < kBands; ++b) {
            builder.AddTriangle(at(b + 1, i), at(b + 1, i + 1), at(b, i + 1));
            builder.AddTriangle(at(b + 1, i), at(b, i + 1), at(b, i));
        }
        builder.AddTriangle(bottom, at(kBands - 1, i + 1), at(kBands - 1, i));
    }
    return builder.Take();
}

MeshData Cylinder() {
    return Stack({Circle(16, 0.5f, 0.5f), Circle(16, 0.5f, -0.5f)});
}

MeshData Cone() {
    return Stack({{{0.0f, 0.5f, 0.0f}}, Circle(16, 0.5f, -0.5f)});
}

MeshData Disc() {
    MeshBuilder builder;
    builder.AddFlatPolygon(Circle(32, 0.5f, 0.0f));
    return builder.Take();
}

/// A circle of the disc's turned from XZ into XY: counter-clockwise seen from -Z.
Ring UprightCircle(float radius) {
    Ring ring;
    for (const glm::vec3& p : Circle(32, radius, 0.0f)) {
        ring.emplace_back(p.x, p.z, 0.0f);
    }
    return ring;
}

MeshData FlatCircle() {
    MeshBuilder builder;
    builder.AddFlatPolygon(UprightCircle(0.5f));
    return builder.Take();
}

MeshData FlatRing() {
    // A band a third of the radius wide, facing -Z like the circle.
    const Ring outer = UprightCircle(0.5f);
    const Ring inner = UprightCircle(0.33f);
    MeshBuilder builder;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t j = (i + 1) % outer.size();
        builder.AddFlatQuad(outer[i], outer[j], inner[j], inner[i]);
    }
    return builder.Take();
}

MeshData Quad() {
    MeshBuilder builder;
    builder.AddFlatQuad({-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},
                        {0.5f, -0.5f, 0.0f});
    return builder.Take();
}

MeshData Iceberg() {
    // A fixed-seed linear congruential generator: jagged, but the same every run.
    std::uint32_t state = 0x1CEB3u;
    const auto jitter = [&state] {  // in [-1, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    };
    constexpr int kSegments = 9;
    struct Level {
        float y;
        float radius;
        float yJitter;
    };
    // From the top down; the last level is the flat underside.
    const Level levels[] = {
        {1.05f, 0.4f, 0.1f}, {0.55f, 0.8f, 0.1f}, {0.05f, 0.95f, 0.05f}, {-0.3f, 0.7f, 0.0f}};
    std::vector<Ring> rings{{{0.12f, 1.5f, -0.08f}}};
    for (const Level& level : levels) {
        Ring ring;
        for (int i = 0; i < kSegments; ++i) {
            const float angle = kTurn * (static_cast<float>(i) + 0.3f * jitter()) / kSegments;
            const float radius = level.radius * (1.0f + 0.15f * jitter());
            ring.emplace_back(radius * std::sin(angle), level.y + level.yJitter * jitter(),
                              radius * std::cos(angle));
        }
        rings.push_back(ring);
    }
    // A centre point rather than a cap polygon, since the jittered underside is not convex.
    rings.push_back({{0.0f, -0.3f, 0.0f}});
    return Stack(rings);
}

// The penguin, 0.5 tall on its feet at y = 0 and about 0.37 across its flippers, facing +Z. Each
// part that has its own colour is a mesh of its own, so that a crowd draws in one batch per part.
constexpr float kPenguinBeakHeight = 0.405f;

MeshData PenguinBody() {
    MeshBuilder builder;
    builder.Append(Placed(Ball(8, 6, 0.15f), {0.16f, 0.2f, 0.15f}, {0.0f, 0.2f, 0.0f}));
    builder.Append(Placed(Ball(8, 6, 0.0f), glm::vec3(0.085f), {0.0f, 0.415f, 0.02f}));  // head
    for (float side : {-1.0f, 1.0f}) {
        // The eyes stand just out of the white face.
        builder.Append(Placed(Ball(6, 4, 0.0f), glm::vec3(0.014f), {side * 0.028f, 0.435f, 0.1f}));
    }
    return builder.Take();
}

MeshData PenguinFlippers() {
    MeshBuilder builder;
    for (float side : {-1.0f, 1.0f}) {
        builder.Append(
            Placed(Ball(6, 4, 0.0f), {0.025f, 0.11f, 0.06f}, {side * 0.16f, 0.23f, -0.01f}));
    }
    return builder.Take();
}

MeshData PenguinBelly() {
    MeshBuilder builder;
    // Both stand a little in front of the body and the head, so the front reads white.
    builder.Append(Placed(Ball(8, 6, 0.15f), {0.125f, 0.17f, 0.11f}, {0.0f, 0.19f, 0.055f}));
    builder.Append(Placed(Ball(8, 6, 0.0f), {0.062f, 0.055f, 0.05f},
                          {0.0f, kPenguinBeakHeight + 0.005f, 0.07f}));  // face
    return builder.Take();
}

MeshData PenguinBeak() {
    // Points forward from inside the face.
    const float half = 0.022f;
    const float y = kPenguinBeakHeight;
    return Stack(
        {{{0.0f, y, 0.165f}},
         {{half, y, 0.09f}, {0.0f, y + half, 0.09f}, {-half, y, 0.09f}, {0.0f, y - half, 0.09f}}});
}

MeshData PenguinFeet() {
    MeshBuilder builder;
    for (float side : {-1.0f, 1.0f}) {
        builder.Append(Placed(Box(), {0.07f, 0.03f, 0.1f}, {side * 0.06f, 0.015f, 0.09f}));
    }
    return builder.Take();
}

/// All the parts in one mesh, for a penguin drawn in one colour.
MeshData Penguin() {
    MeshBuilder builder;
    for (MeshData (*part)() :
         {PenguinBody, PenguinFlippers, PenguinBelly, PenguinBeak, PenguinFeet}) {
        builder.Append(part());
    }
    return builder.Take();
}

// The ship, 1 wide and 2.4 long, its deck at y = 0.3 where the crowd stands, bow toward +Z. Each
// part that has its own colour is a mesh of its own.
constexpr float kDeckHeight = 0.3f;

/// The outline of the ship seen from above, from the bow round the right side, scaled about the
/// middle at height y.
Ring ShipOutline(float scale, float y) {
    const glm::vec2 corners[] = {{0.0f, 1.2f},   {0.35f, 0.95f}, {0.5f, 0.5f},   {0.5f, -1.2f},
                                 {-0.5f, -1.2f}, {-0.5f, 0.5f},  {-0.35f, 0.95f}};
    Ring ring;
    for (const glm::vec2 c : corners) {
        ring.emplace_back(c.x * scale, y, c.y * scale);
    }
    return ring;
}

MeshData Hull() {
    // From the middle of a floor under the deck out to the bulwark, over its top and down the
    // sides to the narrower flat bottom: one closed surface, walled round the deck.
    constexpr float kBulwarkTop = kDeckHeight + 0.06f;
    return Stack({{{0.0f, kDeckHeight - 0.04f, 0.0f}},
                  ShipOutline(0.9f, kDeckHeight - 0.04f),
                  ShipOutline(0.9f, kBulwarkTop),
                  ShipOutline(1.0f, kBulwarkTop),
                  ShipOutline(0.97f, 0.0f),
                  ShipOutline(0.8f, -0.3f)});
}

MeshData ShipDeck() {
    // Planking over the hull's floor, its edge a little into the bulwark so that no gap shows.
    return Stack({ShipOutline(0.91f, kDeckHeight), ShipOutline(0.91f, kDeckHeight - 0.06f)});
}

// The deckhouse, aft, where it hides the fewest of the crowd from the camera behind.
constexpr float kCabinFront = -0.55f;
constexpr float kCabinBack = -1.02f;
constexpr float kCabinTop = 0.62f;

MeshData ShipCabin() {
    MeshBuilder builder;
    // The walls stand a little into the deck.
    AddStack(builder, {Rectangle(0.26f, kCabinBack, kCabinFront, kCabinTop),
                       Rectangle(0.26f, kCabinBack, kCabinFront, kDeckHeight - 0.02f)});
    // The roof overhangs the walls.
    AddStack(builder, {Rectangle(0.31f, kCabinBack - 0.05f, kCabinFront + 0.06f, kCabinTop + 0.05f),
                       Rectangle(0.31f, kCabinBack - 0.05f, kCabinFront + 0.06f, kCabinTop)});
    return builder.Take();
}

MeshData ShipTrim() {
    MeshBuilder builder;
    const float windowY = 0.5f * (kDeckHeight + kCabinTop) + 0.02f;
    // A band of windows across the back, which the camera sees, and two down each side.
    builder.Append(Placed(Box(), {0.4f, 0.12f, 0.02f}, {0.0f, windowY, kCabinBack}));
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {-0.68f, -0.89f}) {
            builder.Append(Placed(Box(), {0.02f, 0.12f, 0.14f}, {side * 0.26f, windowY, z}));
        }
    }
    // The funnel, standing out of the middle of the roof.
    builder.Append(Placed(Stack({Circle(8, 0.09f, 0.3f), Circle(8, 0.11f, 0.0f)}), glm::vec3(1.0f),
                          {0.0f, kCabinTop + 0.02f, 0.5f * (kCabinFront + kCabinBack)}));
    return builder.Take();
}

struct Entry {
    const char* name;
    MeshData (*build)();
};

// The order fixes the ids.
constexpr Entry kEntries[] = {
    {"box", Box},
    {"plate", Plate},
    {"icePlate", IcePlate},
    {"sphere", Sphere},
    {"cylinder", Cylinder},
    {"cone", Cone},
    {"disc", Disc},
    {"circle", FlatCircle},
    {"quad", Quad},
    {"iceberg", Iceberg},
    {"penguin", Penguin},
    {"hull", Hull},
    {"penguinBody", PenguinBody},
    {"penguinBelly", PenguinBelly},
    {"penguinBeak", PenguinBeak},
    {"penguinFeet", PenguinFeet},
    {"penguinFlippers", PenguinFlippers},
    {"shipDeck", ShipDeck},
    {"shipCabin", ShipCabin},
    {"shipTrim", ShipTrim},
    {"ring", FlatRing},
};

const std::vector<Mesh>& Meshes() {
    static const std::vector<Mesh> meshes = [] {
        std::vector<Mesh> built;
        for (const Entry& entry : kEntries) {
            built.emplace_back(static_cast<int>(built.size()), entry.name, entry.build());
        }
        return built;
    }();
    return meshes;
}

}  // namespace

const Mesh* MeshLibrary::Find(std::string_view name) {
    for (const Mesh& mesh : Meshes()) {
        if (mesh.Name() == name) {
            return &mesh;
        }
    }
    return nullptr;
}

const std::vector<std::string>& MeshLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> listed;
        for (const Entry& entry : kEntries) {
            listed.emplace_back(entry.name);
        }
        return listed;
    }();
    return names;
}

}  // namespace engine::render
