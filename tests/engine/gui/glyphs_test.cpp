/*
 * Compares whole screenshots to check that text looks the same however the glyph texture came to
 * its present state. The fixture draws offscreen a canvas with a fixed word and an empty text,
 * "Many", which the first two tests fill with letters to put the texture under pressure and then
 * empty, so that the word alone should remain. The last test hides that canvas and sets a label
 * changed after being drawn against a new one given the same change before its first frame.
 */
#include <algorithm>
#include <functional>
#include <initializer_list>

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

    /// Shows each line of letters in "Many" for a frame, then empties it, and gives what is drawn then.
    Bitmap DrawnAfterShowing(std::initializer_list<const char*> lines) {
        const Ref<Text> many = root->Child("Many")->Get<Text>();
        for (const char* letters : lines) {
            many->text = letters;
            // The picture is thrown away: the frame is drawn so that the line's glyphs have to
            // enter the texture.
            Drawn();
        }
        // With "Many" empty again, a difference from an earlier picture can come only from the
        // word that stayed on screen.
        many->text = "";
        return Drawn();
    }

    Ref<SceneObject> Label() {
        return Spawn(R"(
Canvas: {}
children:
  Word: {UiRect: {anchor: top_left, pos: [10, -10], size: [600, 60]}, Text: {text: "Gravemire", fontSize: 40}})")
            ->Child("Word");
    }

    static void Drop(const Ref<SceneObject>& label) {
        // Label() hands out the child, so the way to the canvas that was spawned with it is
        // through Root().
        label->Root()->SetActive(false);
        label->Root()->Destroy();
    }

    Ref<SceneObject> root;
};

TEST_F(Glyphs, WhatWasDrawnLooksTheSameOnceTheirTextureHasGrown) {
    const Bitmap before = Drawn();
    // Two blank pictures would compare equal, so the word must first be shown to light more than
    // 1000 pixels.
    ASSERT_GT(std::ranges::count_if(before.pixels, [](Pixel pixel) { return pixel.r > 128; }), 1000);
    // Large glyphs of their own, enough to fill the texture's first height many times over.
    const Bitmap after =
        DrawnAfterShowing({"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz", "0123456789"});
    EXPECT_TRUE(before.pixels == after.pixels);
}

TEST_F(Glyphs, WhatWasDrawnLooksTheSameOnceTheirTextureStartedAfresh) {
    const Bitmap before = Drawn();
    // Glyphs of the largest size, on one line: a few letters fill the whole texture, which then forgets them
    // all.
    const Ref<Text> many = root->Child("Many")->Get<Text>();
    many->fontSize = 300;
    // Letters of this size should keep it rather than be made to fit the rectangle of 1280 by 400.
    many->fit = TextFit::overflow;
    const Bitmap after =
        DrawnAfterShowing({"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz"});
    EXPECT_TRUE(before.pixels == after.pixels);
}

TEST_F(Glyphs, ALabelDrawnAgainAfterAChangeLooksAsANewOneWould) {
    // The fixture's own word would otherwise be in each picture beside the label under test.
    root->SetActive(false);
    const std::pair<const char*, std::function<void(SceneObject&)>> changes[] = {
        {"text", [](SceneObject& label) { label.Get<Text>()->text = "Gravemere"; }},
        {"colour", [](SceneObject& label) { label.Get<Text>()->color = Color::kRed; }},
        {"state", [](SceneObject& label) { label.Get<Text>()->stateColor = Color::kGreen; }},
        {"tint", [](SceneObject& label) { label.Get<Text>()->tint = Color::kYellow; }},
        {"size", [](SceneObject& label) { label.Get<Text>()->fontSize = 36; }},
        {"stroke", [](SceneObject& label) { label.Get<Text>()->stroke = 3; }},
        {"alignment", [](SceneObject& label) { label.Get<Text>()->align = Anchor::left; }},
        {"place", [](SceneObject& label) { label.Get<UiRect>()->pos.x += 0.4f; }},
        {"opacity", [](SceneObject& label) { label.Add<Opacity>()->alpha = 0.5f; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const Ref<SceneObject> kept = Label();
        // An extra frame, so that the label has already been drawn once when "before" is taken.
        Drawn();
        const Bitmap before = Drawn();
        change(*kept);
        const Bitmap changed = Drawn();
        Drop(kept);
        const Ref<SceneObject> fresh = Label();
        change(*fresh);
        // Without this check a change that had no effect would pass the comparison below.
        EXPECT_FALSE(changed.pixels == before.pixels);
        EXPECT_TRUE(changed.pixels == Drawn().pixels);
        Drop(fresh);
    }
}

}  // namespace
}  // namespace gm
