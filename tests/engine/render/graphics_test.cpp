/*
 * Draws coloured textures onto a strip of 40 by 10 pixels and reads it back to check the lowest
 * level of drawing. A test makes a texture that can be drawn into, sets it as the target, clears
 * it, draws spans along x, reads the pixels and puts the target back. What is checked is that
 * order, clip and texture contents hold as of each call, even when textures are filled, grown or
 * destroyed between drawings. One test measures the memory of the process instead, and has to wait
 * for the driver's thread before it does.
 */
#include "engine/render/graphics.h"

#include <unistd.h>

#include <fstream>

#include "engine/platform/driver_thread.h"
#include "engine/platform/window.h"
#include "support/engine_test.h"
#include "support/pixels.h"

namespace gm {
namespace {

class GraphicsTest : public EngineTest {
public:
    GraphicsTest() {
        Window::UseOffscreen();
        // Two textures of one colour each, so that a pixel's colour tells which drawing was the
        // last to cover it.
        redTexture = std::make_unique<Texture>(Bitmap(2, 2, kRed), Filter::nearest);
        greenTexture = std::make_unique<Texture>(Bitmap(2, 2, kGreen), Filter::nearest);
    }

    /// Draws spans of a strip 40 pixels wide, in order, and gives the middle row of the strip.
    static Bitmap Strip(const std::vector<std::pair<const Texture*, Bounds>>& drawings) {
        const Texture target(40, 10, Filter::nearest, true);
        Graphics::SetTarget(&target);
        Graphics::Clear(Color::kBlack);
        for (const auto& [texture, pixels] : drawings) Graphics::DrawRect({texture}, pixels, Color::kWhite);
        Bitmap shot = Graphics::ReadPixels();
        // The target is a local and is destroyed on return, so Graphics must let go of it first.
        // The pixels have to be read before that, while it is still the target.
        Graphics::SetTarget(nullptr);
        return shot;
    }

    // Covers the full height of the strip. The end is left out: Span(22, 28) fills pixels 22 to
    // 27.
    static Bounds Span(float from, float to) { return {{from, 0}, {to, 10}}; }

    std::unique_ptr<Texture> redTexture;
    std::unique_ptr<Texture> greenTexture;
};

TEST_F(GraphicsTest, DrawingsStayInOrderWhereTheyOverlapThoughTheirTexturesAlternate) {
    const Texture* red = redTexture.get();
    const Texture* green = greenTexture.get();
    // Neighbouring drawings never share a texture, and a renderer may gather those that do. It may
    // not do so across an overlap: green at 5 to 8 must come after the first red and before the
    // red at 6. The last two spans lie outside the strip, wholly and in part.
    const Bitmap shot = Strip({{red, Span(0, 10)},
                               {green, Span(20, 30)},
                               {red, Span(22, 28)},
                               {green, Span(5, 8)},
                               {red, Span(6, 7)},
                               {green, Span(-20, -1)},
                               {red, Span(36, 60)}});
    const std::vector<std::pair<int, Pixel>> expected = {{1, kRed},  {5, kGreen},  {6, kRed},    {7, kGreen},
                                                         {9, kRed},  {15, kBlack}, {20, kGreen}, {22, kRed},
                                                         {27, kRed}, {29, kGreen}, {35, kBlack}, {39, kRed}};
    for (const auto& [x, pixel] : expected) EXPECT_EQ(shot.At(x, 5), pixel) << "at " << x;
}

TEST_F(GraphicsTest, TheClipKeepsDrawingsInsideIt) {
    const Texture* red = redTexture.get();
    const Texture* green = greenTexture.get();
    const Texture target(40, 10, Filter::nearest, true);
    Graphics::SetTarget(&target);
    Graphics::Clear(Color::kBlack);
    Graphics::SetClip(Span(10, 20));
    Graphics::DrawRect({red}, Span(0, 40), Color::kWhite);
    // Wholly outside the clip, so nothing of it may appear, not even after the clip is lifted.
    Graphics::DrawRect({green}, Span(25, 40), Color::kWhite);
    Graphics::SetClip(std::nullopt);
    // Drawn with no clip. It must not let the earlier drawings out of theirs, which pixel 26 shows
    // by staying black.
    Graphics::DrawRect({green}, Span(30, 40), Color::kWhite);
    const Bitmap shot = Graphics::ReadPixels();
    Graphics::SetTarget(nullptr);
    EXPECT_EQ(shot.At(9, 5), kBlack);
    EXPECT_EQ(shot.At(15, 5), kRed);
    EXPECT_EQ(shot.At(26, 5), kBlack);
    EXPECT_EQ(shot.At(35, 5), kGreen);
}

TEST_F(GraphicsTest, FilledPixelsAreDrawnAndAnUpdateOverThemWins) {
    Texture sheet(4, 2, Filter::nearest);
    sheet.Update(0, 0, Bitmap(2, 2, kRed));
    // Areas are fractions of the texture: 0.5 is the line between the 2 red columns and the 2 that
    // are filled later.
    const TextureArea left{&sheet, {0, 0}, {0.5f, 1}};
    const TextureArea right{&sheet, {0.5f, 0}, {1, 1}};
    Texture other(2, 2, Filter::nearest);
    const Texture target(40, 10, Filter::nearest, true);
    Graphics::SetTarget(&target);
    Graphics::Clear(Color::kBlack);
    // Batched before the fill, and it shows what the fill left alone.
    Graphics::DrawRect(left, Span(0, 10), Color::kWhite);
    sheet.Fill(2, 0, Bitmap(2, 2, kGreen));
    Graphics::DrawRect(right, Span(10, 20), Color::kWhite);
    {
        // Destroyed straight after its fill, without ever being drawn. The drawings that follow
        // must not suffer from it.
        Texture dropped(2, 2, Filter::nearest);
        dropped.Fill(0, 0, Bitmap(2, 2, kGreen));
    }
    other.Fill(0, 0, Bitmap(2, 2, kGreen));
    // Goes over the same pixels as the fill before it, so red has to win, as the later of the two.
    other.Update(0, 0, Bitmap(2, 2, kRed));
    Graphics::DrawRect({&other}, Span(20, 30), Color::kWhite);
    const Bitmap shot = Graphics::ReadPixels();
    Graphics::SetTarget(nullptr);
    EXPECT_EQ(shot.At(5, 5), kRed);
    EXPECT_EQ(shot.At(15, 5), kGreen);
    EXPECT_EQ(shot.At(25, 5), kRed);
}

TEST_F(GraphicsTest, AGrownTextureKeepsItsPixelsAndTheAreasGivenOut) {
    // Starts at 2 by 2 with room to grow to 4 by 2. Areas are fractions of the full room, so the
    // left half is the whole of what exists now.
    Texture sheet(Cell(2, 2), Cell(4, 2), Filter::nearest);
    Bitmap halves(2, 2, kRed);
    halves.At(1, 0) = halves.At(1, 1) = kGreen;
    sheet.Fill(0, 0, halves);
    const TextureArea left{&sheet, {0, 0}, {0.5f, 1}};
    const TextureArea right{&sheet, {0.5f, 0}, {1, 1}};
    const Texture target(40, 10, Filter::nearest, true);
    Graphics::SetTarget(&target);
    Graphics::Clear(Color::kBlack);
    Graphics::DrawRect(left, Span(0, 10), Color::kWhite);
    // Comes between two drawings of the same area. Both the one already given and the one still to
    // come must show the old pixels.
    sheet.Grow(Cell(4, 2));
    sheet.Fill(2, 0, Bitmap(2, 2, kBlue));
    Graphics::DrawRect(left, Span(10, 20), Color::kWhite);
    Graphics::DrawRect(right, Span(20, 30), Color::kWhite);
    const Bitmap shot = Graphics::ReadPixels();
    Graphics::SetTarget(nullptr);
    EXPECT_EQ(sheet.Width(), 4);
    // Each span stretches 2 columns over 10 pixels, so offset 2 falls in the red one and offset 7
    // in the green one.
    for (const int from : {0, 10}) {
        EXPECT_EQ(shot.At(from + 2, 5), kRed) << "at " << from;
        EXPECT_EQ(shot.At(from + 7, 5), kGreen) << "at " << from;
    }
    EXPECT_EQ(shot.At(25, 5), kBlue);
}

double ResidentMib() {
    double pages = 0;
    // The file begins with the total size and the resident size, both in pages. Reading twice into
    // one variable leaves the second.
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

TEST_F(GraphicsTest, ATextureDrawnIntoGivesItsMemoryBackOnceDestroyed) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so the resident size cannot show it";
#endif
    // Each of another size, as a zoom or a new screen makes them: 4 MiB apiece.
    constexpr int kTextures = 12;
    const auto drawOnce = [](int side) {
        const Texture target(side, side, Filter::nearest, true);
        Graphics::SetTarget(&target);
        Graphics::Clear(Color::kBlack);
        Graphics::SetTarget(nullptr);
    };
    // The first round pays for whatever is set up once, so that it does not count as memory kept
    // by the textures.
    drawOnce(1000);
    // Destroying can be finished by the driver's thread later on, so the size is read after that
    // has caught up.
    DriverThread::Wait();
    const double before = ResidentMib();
    for (int index = 1; index <= kTextures; ++index) drawOnce(1000 + index);
    DriverThread::Wait();
    // Keeping all 12 would add about 48 MiB. The limit is half of that, 24, which leaves room for
    // other things that come and go.
    EXPECT_LT(ResidentMib() - before, kTextures * 4 / 2);
}

TEST_F(GraphicsTest, DestroyingATextureDrawnIntoKeepsTheTargetAndItsClip) {
    const Texture target(40, 10, Filter::nearest, true);
    Graphics::SetTarget(&target);
    Graphics::Clear(Color::kBlack);
    Graphics::SetClip(Span(10, 20));
    {
        const Texture other(8, 8, Filter::nearest, true);
        Graphics::SetTarget(&other);
        // The other texture is no longer the target when it dies at the end of the block, so its
        // end must leave the current target and clip alone.
        Graphics::SetTarget(&target);
        Graphics::SetClip(Span(10, 20));
    }
    Graphics::DrawRect({redTexture.get()}, Span(0, 40), Color::kWhite);
    const Bitmap shot = Graphics::ReadPixels();
    Graphics::SetTarget(nullptr);
    // Black here shows that the clip survived, and red at 15 that the target did.
    EXPECT_EQ(shot.At(5, 5), kBlack);
    EXPECT_EQ(shot.At(15, 5), kRed);
    EXPECT_EQ(shot.At(25, 5), kBlack);
}

}  // namespace
}  // namespace gm
