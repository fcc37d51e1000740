/*
 * Adds pictures to the atlas, then draws the areas it returns into an offscreen target and reads
 * the pixels back, to see that pictures sharing a page neither overlap nor spoil each other and
 * that a full page leads to another.
 */
#include "engine/render/atlas.h"

#include "engine/platform/window.h"
#include "support/engine_test.h"

namespace gm {
namespace {

class AtlasTest : public EngineTest {
public:
    AtlasTest() { Window::UseOffscreen(); }

    /// The pixels of an area as drawn into a target of its size.
    static Bitmap Drawn(const TextureArea& area, Cell size) {
        const Texture target(size.x, size.y, Filter::nearest, true);
        Graphics::SetTarget(&target);
        // No picture here is black, so a spot left undrawn shows up as a wrong pixel.
        Graphics::Clear(Color::kBlack);
        Graphics::DrawRect(area, {{0, 0}, Vec2(size)}, Color::kWhite, Blend::replace);
        Bitmap shot = Graphics::ReadPixels();
        // The target is a local, so Graphics has to let go of its address before the return
        // destroys it.
        Graphics::SetTarget(nullptr);
        return shot;
    }
};

bool Overlap(const TextureArea& a, const TextureArea& b) {
    // The comparisons are strict, so areas that merely share an edge do not overlap.
    return a.topLeft.x < b.bottomRight.x && b.topLeft.x < a.bottomRight.x && a.topLeft.y < b.bottomRight.y &&
           b.topLeft.y < a.bottomRight.y;
}

// The sizes of the title's pictures, few of each height: one shelf a height would stack them a page deep.
TEST_F(AtlasTest, PicturesOfManyHeightsShareAPageThatStaysSmallAndKeepTheirOwnPixels) {
    const Cell sizes[] = {{32, 166}, {32, 286}, {52, 54},   {58, 62}, {314, 14}, {188, 22},
                          {273, 30}, {141, 70}, {400, 238}, {24, 6},  {570, 46}};
    std::vector<TextureArea> areas;
    for (size_t index = 0; index < std::size(sizes); ++index) {
        // Eleven pictures get the shades 20 to 220. A thirteenth would need 260, which does not
        // fit in a byte.
        const auto shade = static_cast<uint8_t>(20 * (index + 1));
        areas.push_back(Atlas::Add(Bitmap(sizes[index].x, sizes[index].y, {shade, 0, 255, 255})));
    }
    const Texture& page = *areas.front().texture;
    EXPECT_LE(page.Width() * page.Height(), 512 * 1024);
    for (size_t index = 0; index < areas.size(); ++index) {
        EXPECT_EQ(areas[index].texture, &page);
        for (size_t other = index + 1; other < areas.size(); ++other)
            EXPECT_FALSE(Overlap(areas[index], areas[other])) << index << " and " << other;
        const Bitmap shot = Drawn(areas[index], sizes[index]);
        const Pixel own{static_cast<uint8_t>(20 * (index + 1)), 0, 255, 255};
        EXPECT_TRUE(std::ranges::all_of(shot.pixels, [own](Pixel pixel) { return pixel == own; })) << index;
    }
}

TEST_F(AtlasTest, APictureThatFitsNowhereOnThePageStartsAnother) {
    // A square of the largest side leaves no room on its page, even for 8 by 8.
    const TextureArea first = Atlas::Add(Bitmap(Atlas::kLargestSide, Atlas::kLargestSide, {9, 9, 9, 255}));
    const TextureArea second = Atlas::Add(Bitmap(8, 8, {7, 7, 7, 255}));
    EXPECT_NE(first.texture, second.texture);
    EXPECT_EQ(Drawn(second, {8, 8}).At(3, 3), (Pixel{7, 7, 7, 255}));
}

}  // namespace
}  // namespace gm
