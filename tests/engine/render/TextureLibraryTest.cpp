// A texture added as a recipe is painted when it is first looked up, never before (a headless run
// draws nothing and must not spend its start-up painting), and then holds what the brush painted.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/TextureLibrary.h"

namespace {

TEST(TextureLibrary, ARecipeIsPaintedOnceWhenFirstLookedUp) {
    engine::Engine e;
    auto& library = engine::TextureLibrary::Of(e);
    int strokes = 0;
    ASSERT_TRUE(library.Add("ramp", engine::TextureRecipe{3, 2,
                                                          [&strokes](int x, int y, uint8_t* p) {
                                                              ++strokes;
                                                              p[0] = static_cast<uint8_t>(x);
                                                              p[1] = static_cast<uint8_t>(y);
                                                              p[2] = 7;
                                                              p[3] = 255;
                                                          },
                                                          false}));
    EXPECT_TRUE(library.Has("ramp"));
    EXPECT_EQ(strokes, 0) << "painted before anyone asked";

    const engine::TexturePixels* t = library.Find("ramp");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(strokes, 6);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_FALSE(t->repeat);
    ASSERT_EQ(t->rgba.size(), 24u);
    // Pixel (2, 1): row 1, column 2.
    EXPECT_EQ(t->rgba[(1 * 3 + 2) * 4 + 0], 2);
    EXPECT_EQ(t->rgba[(1 * 3 + 2) * 4 + 1], 1);
    EXPECT_EQ(t->rgba[(1 * 3 + 2) * 4 + 2], 7);

    EXPECT_EQ(library.Find("ramp"), t);
    EXPECT_EQ(strokes, 6) << "painted twice";
}

TEST(TextureLibrary, ARecipeWithoutSizeOrBrushIsRefused) {
    engine::Engine e;
    auto& library = engine::TextureLibrary::Of(e);
    auto brush = [](int, int, uint8_t*) {};
    EXPECT_FALSE(library.Add("empty", engine::TextureRecipe{0, 4, brush}));
    EXPECT_FALSE(library.Add("unpainted", engine::TextureRecipe{4, 4, nullptr}));
    EXPECT_FALSE(library.Has("empty"));
    EXPECT_EQ(library.Find("unpainted"), nullptr);
}

}  // namespace
