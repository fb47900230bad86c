/*
 * Draws the interface icons from signed distance functions and keeps them as textures. Small
 * primitives are combined into shapes: min joins two, max intersects them, and Subtract cuts one
 * out of another. Sprites::Find looks in its map first; on a miss it searches the Shapes table and
 * has Draw sample the shape's distance at each pixel centre, turning it into alpha. Shapes are
 * laid out in pixels around the centre, so their coordinates should stay within 64 of it.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace engine::ui {

namespace {

// Signed distances in pixels from the sprite's centre, +y up: negative inside.

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    // Close to the distance near the outline, which is all the edge shading needs.
    return (glm::length((p - centre) / radii) - 1.0f) * std::min(radii.x, radii.y);
}

float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    // Measures against the box shrunk by `radius`, then grows it back, which rounds the corners.
    // For half 62 and radius 24, the point (62, 0) gives q = (24, -38) and 24 + 0 - 24 = 0, on the
    // outline.
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // `h` is the nearest point's place along a..b; the clamp gives the line round ends. The two
    // ends must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float Subtract(float shape, float hole) {
    // Negating a distance swaps inside and outside, so this keeps what is in `shape` and not in
    // `hole`.
    return std::max(shape, -hole);
}

// A five-pointed star with a point up: outer radius `radius`, inner radius `radius` x `inner`.
float Star(glm::vec2 p, float radius, float inner) {
    const glm::vec2 k1(0.809016994f, -0.587785252f);
    const glm::vec2 k2(-k1.x, k1.y);
    // The mirror folds bring every point onto one half of the upward tip, so a single edge is left
    // to measure.
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    // Moves the tip to the origin. `ba` is the edge from tip to inner corner for radius 1, about
    // (0.264, -0.636) at inner 0.45, which is why `h` runs up to `radius`.
    p.y -= radius;
    const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, radius);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

float Gear(glm::vec2 p) {
    constexpr int kTeeth = 8;
    const float step = 2.0f * 3.14159265f / kTeeth;
    // Teeth are 45 degrees apart: a point at 50 degrees rounds to the tooth at 45 and is turned to
    // 5 degrees off +x.
    const float angle = std::round(std::atan2(p.y, p.x) / step) * step;
    // The point turned into the frame of the nearest tooth, which points along +x.
    const glm::vec2 q(p.x * std::cos(angle) + p.y * std::sin(angle),
                      -p.x * std::sin(angle) + p.y * std::cos(angle));
    // The tooth box starts at x = 38, inside the wheel's radius of 42, so no gap shows between
    // them.
    const float wheel = std::min(Circle(p, {0, 0}, 42.0f), RoundedBox(q, {50, 0}, {12, 10}, 3));
    return Subtract(wheel, Circle(p, {0, 0}, 17.0f));
}

float SpeakerBody(glm::vec2 p) {
    const float box = RoundedBox(p, {-38, 0}, {12, 16}, 2);
    // The cone: between x = -28 and x = 2, opening from half-height 16 to 40.
    const float slope = 24.0f / 30.0f;
    // The division turns the vertical gap to the slanted side into a perpendicular distance,
    // keeping its edge as smooth as the others.
    const float sides =
        (std::abs(p.y) - 16.0f - slope * (p.x + 28.0f)) / std::sqrt(1 + slope * slope);
    const float cone = std::max({-28.0f - p.x, p.x - 2.0f, sides});
    return std::min(box, cone);
}

float SpeakerOn(glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(2, 0);
    // Two arcs within 45 degrees of +x.
    const float wedge = (std::abs(q.y) - q.x) * 0.70710678f;
    // Each abs(length - r) - 4 is a ring 8 pixels wide, here at radii 16..24 and 34..42; max with
    // the wedge leaves only the part facing right.
    const float arcs =
        std::min(std::abs(glm::length(q) - 20.0f) - 4.0f, std::abs(glm::length(q) - 38.0f) - 4.0f);
    return std::min(SpeakerBody(p), std::max(arcs, wedge));
}

float SpeakerOff(glm::vec2 p) {
    const float cross =
        std::min(Segment(p, {22, -16}, {52, 16}, 4.5f), Segment(p, {22, 16}, {52, -16}, 4.5f));
    return std::min(SpeakerBody(p), cross);
}

float VibrationOn(glm::vec2 p) {
    // Taking abs of the distance hollows the box into an outline 7 pixels wide.
    const float phone = std::abs(RoundedBox(p, {0, 0}, {22, 38}, 8)) - 3.5f;
    // Mirroring x lets one set of shapes serve both sides.
    const glm::vec2 side(std::abs(p.x), p.y);
    const float lines = std::min(Segment(side, {36, -18}, {36, 18}, 3.5f),
                                 Segment(side, {50, -10}, {50, 10}, 3.5f));
    return std::min(phone, lines);
}

float VibrationOff(glm::vec2 p) {
    const float slash = Segment(p, {-50, -50}, {50, 50}, 5.0f);
    // Cuts a band 6 pixels wider on each side than the slash before adding it, so a clear gap
    // separates the slash from the phone.
    return std::min(Subtract(VibrationOn(p), slash - 6.0f), slash);
}

float Hand(glm::vec2 p) {
    const float finger = Segment(p, {-6, 8}, {-6, 50}, 11.0f);
    const float palm = RoundedBox(p, {6, -24}, {30, 30}, 14);
    const float thumb = Segment(p, {-26, -12}, {-44, 8}, 9.0f);
    return std::min({finger, palm, thumb});
}

float Penguin(glm::vec2 p) {
    const glm::vec2 side(std::abs(p.x), p.y);
    const float body = std::min(Ellipse(p, {0, -10}, {38, 46}), Circle(p, {0, 36}, 26));
    const float limbs =
        std::min(Ellipse(side, {38, -8}, {9, 26}), Ellipse(side, {16, -56}, {15, 6}));
    return Subtract(std::min(body, limbs), Circle(side, {10, 42}, 4.5f));
}

struct Shape {
    std::string_view name;
    std::function<float(glm::vec2)> distance;
};

// The array size must match the list: a larger one would leave entries with an empty name and no
// function to call.
const std::array<Shape, 11>& Shapes() {
    static const std::array<Shape, 11> shapes = {{
        {"white", [](glm::vec2) { return -1000.0f; }},
        {"circle",
         [](glm::vec2 p) {
             return Circle(p, {0, 0}, 62.0f);
         }},
        {"rounded",
         [](glm::vec2 p) {
             return RoundedBox(p, {0, 0}, {62, 62}, 24);
         }},
        {"star", [](glm::vec2 p) { return Star(p + glm::vec2(0, 6), 62.0f, 0.45f); }},
        {"gear", Gear},
        {"speaker_on", SpeakerOn},
        {"speaker_off", SpeakerOff},
        {"vibration_on", VibrationOn},
        {"vibration_off", VibrationOff},
        {"hand", Hand},
        {"penguin", Penguin},
    }};
    return shapes;
}

std::unique_ptr<render::Texture> Draw(const Shape& shape) {
    constexpr int n = Sprites::kSize;
    // Colour stays white even where alpha is 0, so filtering between pixels cannot darken the
    // edges.
    std::vector<std::uint8_t> rgba(std::size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Rows go from the top; the shapes have +y up.
            const glm::vec2 p(x + 0.5f - n * 0.5f, n * 0.5f - (y + 0.5f));
            // The edge fades over one pixel: distance -0.5 or less is opaque, 0 gives half
            // coverage (alpha 128), and 0.5 or more is clear.
            const float coverage = std::clamp(0.5f - shape.distance(p), 0.0f, 1.0f);
            rgba[(std::size_t(y) * n + x) * 4 + 3] = std::uint8_t(std::lround(coverage * 255.0f));
        }
    }
    return std::make_unique<render::Texture>("sprite:" + std::string(shape.name), n, n,
                                             std::move(rgba));
}

}  // namespace

const render::Texture* Sprites::Find(std::string_view name) {
    // Textures are held by pointer and never erased, so returned pointers stay valid as the map
    // grows. std::less<> allows lookup by string_view without building a string.
    static std::map<std::string, std::unique_ptr<render::Texture>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) {
        return it->second.get();
    }
    for (const Shape& shape : Shapes()) {
        if (shape.name == name) {
            return made.emplace(std::string(name), Draw(shape)).first->second.get();
        }
    }
    return nullptr;
}

}  // namespace engine::ui
