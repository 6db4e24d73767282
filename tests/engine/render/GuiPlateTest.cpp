// The immediate-mode GUI's plates as the frame collects them: the skin is translucent, a box drawn
// in a fully opaque colour stays opaque (a full-screen ad's backdrop hides the game under it).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/Gui.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/TextureCache.h"

namespace {

struct Plates : engine::Component {
    void OnGUI() override {
        engine::GUI::SetColor({0.5f, 0.5f, 0.5f, 1.f});
        engine::GUI::Box(engine::Rect{0.f, 0.f, 100.f, 100.f});
        engine::GUI::SetColor({0.5f, 0.5f, 0.5f, 0.9f});
        engine::GUI::Box(engine::Rect{0.f, 0.f, 50.f, 50.f});
        engine::GUI::SetColor({0.5f, 0.5f, 0.5f, 1.f});
        engine::GUI::Button(engine::Rect{0.f, 0.f, 20.f, 20.f}, "ok");
    }
};

TEST(GuiPlateTest, AnOpaqueBoxStaysOpaqueAndTheSkinElseIsTranslucent) {
    engine::Engine e;
    e.CreateObject("gui").AddComponent<Plates>();
    e.Tick();
    engine::TextureCache textures;
    engine::SceneCollector collector{textures};
    engine::DrawList list;
    collector.Collect(e, 640, 360, list);
    ASSERT_EQ(list.uiQuads.size(), 3u);
    EXPECT_FLOAT_EQ(list.uiQuads[0].color.w, 1.f) << "opaque box";
    EXPECT_FLOAT_EQ(list.uiQuads[1].color.w, 0.82f * 0.9f) << "translucent box";
    EXPECT_FLOAT_EQ(list.uiQuads[2].color.w, 0.82f) << "a button keeps the skin";
}

}  // namespace
