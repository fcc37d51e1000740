/*
 * Loads pictures that are written as text in YAML and checks what is made of them. Each test adds
 * its own sprite files and then asks the Catalogue for a key, which joins file, sprite and, if
 * wanted, a frame number. Unknown keys give an empty handle, while a sprite that exists but is
 * badly written throws an error with its reason.
 */
#include "engine/render/picture.h"

#include "support/engine_test.h"

namespace gm {
namespace {

using PictureTest = EngineTest;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The letter w in a frame stands for this colour, and s for kGold3.
constexpr Pixel kMoss3{0x57, 0x9e, 0x48, 255};
constexpr Pixel kGold3{0xf8, 0xba, 0x40, 255};
constexpr Pixel kAzure3{0x42, 0x8a, 0xdc, 255};
constexpr Pixel kOutline{0x0d, 0x0a, 0x14, 255};

TEST_F(PictureTest, OutlinesMoveThePivotAndFramesHaveKeys) {
    AddContent("sprites/t.yaml", "- {name: a, outline: true, pivot: [1, 1], frames: [ws, .w]}");
    const auto whole = Catalogue::Load<Picture>("t/a");
    // The frames are 2 by 1. An outline adds a pixel on each side, which makes 4 by 3 and moves
    // the pivot from (1, 1) to (2, 2).
    EXPECT_EQ(whole->Size(), Vec2(4, 3));
    EXPECT_EQ(whole->pivot, Vec2(2, 2));
    EXPECT_EQ(whole->Pixels().At(1, 1), kMoss3);
    EXPECT_EQ(whole->Pixels().At(0, 1), kOutline);
    // Only the sides of a pixel are outlined. This corner touches the drawing diagonally and stays
    // clear.
    EXPECT_EQ(whole->Pixels().At(0, 0), Pixel{});

    EXPECT_EQ(Catalogue::Load<Picture>("t/a:1")->Pixels(), whole->Pixels(1));
    // In turn: a frame past the last (they count from 0), a frame that is no number, an unknown
    // sprite, an unknown file, and a key without a file.
    for (const char* missing : {"t/a:2", "t/a:x", "t/b", "u/a", "a"}) {
        EXPECT_FALSE(Catalogue::Load<Picture>(missing)) << missing;
    }
}

TEST_F(PictureTest, SwapsHappenAllAtOnceAndChainAcrossFiles) {
    AddContent("sprites/t.yaml",
               "[{name: a, frames: [ws]}, {name: b, from: a, swap: {moss: gold, gold: moss}}]");
    AddContent("sprites/u.yaml", "- {name: c, from: t/b, swap: {gold: azure}}");
    // Swapping one colour after the other would turn moss into gold and straight back, leaving
    // both pixels moss.
    EXPECT_EQ(Catalogue::Load<Picture>("t/b")->Pixels().pixels, (std::vector{kGold3, kMoss3}));
    EXPECT_EQ(Catalogue::Load<Picture>("u/c")->Pixels().pixels, (std::vector{kAzure3, kMoss3}));
}

TEST_F(PictureTest, BrokenSpritesNameTheirLineAndReason) {
    // The raw string leaves the \n to YAML, which makes it a line break inside the frame: rows of
    // 2 and 1.
    AddContent("sprites/t.yaml", R"(- {name: ragged, frames: ["ww\nw"]}
- {name: color, frames: [w?]}
- {name: sizes, frames: [w, ww]}
- {name: circle, from: circle}
- {name: ramp, frames: [w], swap: {moss: mud}}
- {name: huge, shape: disc, size: [9000, 2]}
- {name: blank}
)");
    const std::pair<const char*, const char*> cases[] = {{"t/ragged", "t.yaml:1: row 2 is 1 wide"},
                                                         {"t/color", "t.yaml:2: '?' is not in the palette"},
                                                         {"t/sizes", "of one size"},
                                                         {"t/circle", "copied from itself"},
                                                         {"t/ramp", "no ramp 'mud'"},
                                                         {"t/huge", "sides must be"},
                                                         {"t/blank", "needs frames"}};
    for (const auto& broken : cases) {
        // The error comes when the sprite is asked for. All of these share a file, and each load
        // reports its own trouble.
        EXPECT_THAT([&] { Catalogue::Load<Picture>(broken.first); },
                    ThrowsMessage<ContentError>(HasSubstr(broken.second)));
    }
}

}  // namespace
}  // namespace gm
