#include <gtest/gtest.h>

#include "engine/render/FrameData.h"
#include "engine/render/Texture.h"

namespace engine::render {
namespace {

// A quad of alpha 0 changes no pixel, yet blending it would read every pixel it covers (a
// screen-wide one costs as much as the sky): it makes no batch of its own and splits none.
TEST(FrameDataTest, AnInterfaceQuadOfAlphaZeroIsLeftOut) {
    const Texture texture("white", 1, 1, {255, 255, 255, 255});
    const UiQuad shown{{0, 0}, {10, 10}, {0, 0}, {1, 1}, {1, 1, 1, 1}, nullptr};
    UiQuad hidden = shown;
    hidden.max = {540, 960};
    hidden.color.a = 0.0f;
    UiQuad hiddenTextured = hidden;
    hiddenTextured.texture = &texture;

    FrameData frame;
    frame.AddUiQuad(shown);
    frame.AddUiQuad(hiddenTextured);
    frame.AddUiQuad(hidden);
    frame.AddUiQuad(shown);
    EXPECT_EQ(frame.uiQuads.size(), 2u);
    ASSERT_EQ(frame.uiBatches.size(), 1u);
    EXPECT_EQ(frame.uiBatches[0].count, 2);
    EXPECT_EQ(frame.DrawCalls(), 1);
}

}  // namespace
}  // namespace engine::render
