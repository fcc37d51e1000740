#include <algorithm>

#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "support/engine_test.h"

namespace gm {
namespace {

class Glyphs : public EngineTest {
public:
    Glyphs() {
        Window::UseOffscreen();
        Window::SetResolution(1280, 720, false);
        Spawn("Camera: {size: 5}");
        root = Spawn(R"(
Canvas: {}
children:
  Word: {UiRect: {anchor: top_left, pos: [10, -10], size: [600, 60]}, Text: {text: "Gravemire", fontSize: 40}}
  Many: {UiRect: {anchor: bottom_left, size: [1280, 400]}, Text: {fontSize: 120}})");
    }

    Bitmap Drawn() {
        engine->Step(kFrame, true);
        return Graphics::Screenshot();
    }

    Ref<SceneObject> root;
};

TEST_F(Glyphs, WhatWasDrawnLooksTheSameOnceTheirTextureHasGrown) {
    const Bitmap before = Drawn();
    ASSERT_GT(std::ranges::count_if(before.pixels, [](Pixel pixel) { return pixel.r > 128; }), 1000);
    // Large glyphs of their own, enough to fill the texture's first height many times over.
    const Ref<Text> many = root->Child("Many")->Get<Text>();
    for (const char* letters :
         {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz", "0123456789"}) {
        many->text = letters;
        Drawn();
    }
    many->text = "";
    const Bitmap after = Drawn();
    EXPECT_TRUE(before.pixels == after.pixels);
}

}  // namespace
}  // namespace gm
