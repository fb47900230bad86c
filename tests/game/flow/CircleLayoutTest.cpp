#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/flow/GameConstants.h"

namespace FloeRunner {
namespace {

// A place by its ring radius and its angle in degrees from +Z toward +X.
struct Place {
    float radius;
    float degrees;
};

struct Layout {
    const char* name;
    int count;
    float dispersion;
    std::vector<Place> places;
};

void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}

// `n` places from `first` on, `step` degrees apart, on one ring.
std::vector<Place> Ring(float radius, int n, float step, int first = 0) {
    std::vector<Place> places;
    for (int i = first; i < first + n; ++i) {
        places.push_back({radius, static_cast<float>(i) * step});
    }
    return places;
}

std::vector<Place> Join(std::initializer_list<std::vector<Place>> parts) {
    std::vector<Place> all;
    for (const std::vector<Place>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// With r = 1 and dispersion 0 the inner rings hold 3 (radius 2) and 9 (radius 5).
const std::vector<Place> kInnerThree = Ring(2, 3, 120);
const std::vector<Place> kFirstTwelve = Join({kInnerThree, Ring(5, 9, 40)});

const Layout kLayouts[] = {
    {"None", 0, 0, {}},
    {"One", 1, 0, {{2, 0}}},
    {"TwoFacingEachOther", 2, 0, Ring(2, 2, 180)},
    {"FullFirstRing", 3, 0, kInnerThree},
    {"SecondRingOpensWithOne", 4, 0, Join({kInnerThree, {{5, 0}}})},
    // Spaced for three places, so the two outer ones stand 120 degrees apart, not 180.
    {"LastRingKeepsAGap", 5, 0, Join({kInnerThree, Ring(5, 2, 120)})},
    {"TwoFullRings", 12, 0, kFirstTwelve},
    {"ThirdRingOpensWithOne", 13, 0, Join({kFirstTwelve, {{7, 0}}})},
    {"ThirdRingTwoApart", 14, 0, Join({kFirstTwelve, Ring(7, 2, 120)})},
    {"DispersionOne", 10, 1, Join({{{3, 0}}, Ring(9, 7, 360.0f / 7.0f), Ring(13, 2, 120)})},
    {"DispersionQuarter", 10, 0.25f, Join({Ring(2.25f, 2, 180), Ring(6, 8, 45)})},
    // The first ring holds none: index 0 keeps the centre, the rest go to ring 2.
    {"EmptyFirstRing", 6, 3, Join({{{0, 0}}, Ring(17, 5, 60)})},
};

class CircleLayout : public testing::TestWithParam<Layout> {};

TEST_P(CircleLayout, PlacesLieOnTheirRingsAtTheirAngles) {
    const Layout& layout = GetParam();
    for (const float r : {1.0f, 0.02f}) {
        SCOPED_TRACE(r);
        const std::vector<glm::vec3> positions =
            GameConstants::GenerateCirclePositions(layout.count, r, layout.dispersion);
        ASSERT_EQ(positions.size(), layout.places.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            SCOPED_TRACE(i);
            const Place& place = layout.places[i];
            const float radians = place.degrees * 3.14159265f / 180.0f;
            const glm::vec3 expected =
                r * place.radius * glm::vec3(std::sin(radians), 0.0f, std::cos(radians));
            EXPECT_EQ(positions[i].y, 0.0f);
            EXPECT_NEAR(positions[i].x, expected.x, 2e-5f * r * place.radius + 1e-7f);
            EXPECT_NEAR(positions[i].z, expected.z, 2e-5f * r * place.radius + 1e-7f);
            // On the ring to float precision, whatever the angle.
            const float distance = glm::length(glm::vec2(positions[i].x, positions[i].z));
            EXPECT_NEAR(distance, r * place.radius, 1e-6f * r * place.radius);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GameConstants, CircleLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

TEST(CircleLayoutInputs, OutsideTheCrowdsRangeGiveSomethingWithoutFaulting) {
    EXPECT_TRUE(GameConstants::GenerateCirclePositions(-3, 1.0f, 0.0f).empty());
    // No spacing at all: the ring's quotient is infinite and every place stays on ring 1.
    const std::vector<glm::vec3> crowded = GameConstants::GenerateCirclePositions(4, 1.0f, -1.0f);
    ASSERT_EQ(crowded.size(), 4u);
    for (const glm::vec3& p : crowded) {
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-6f);
    }
    EXPECT_EQ(GameConstants::GenerateCirclePositions(3, NAN, 0.0f).size(), 3u);
}

}  // namespace
}  // namespace FloeRunner
