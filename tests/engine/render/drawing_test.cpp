/*
 * Draws small scenes into an offscreen window and checks the pixels that come out. The fixture
 * sets up the window and a camera; a test spawns objects from YAML text, and Seen steps the engine
 * by one drawn frame, takes a screenshot and reads the pixel under a world point. Since each look
 * is also a frame of the game, a change that settles at the end of a frame shows up one look
 * later. Some tests compare whole pictures, and others ask components for their extents, outlines
 * or notices. The last one plays a scripted scene twice and compares the bytes.
 */
#include <functional>

#include "engine/physics/physics.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "playtest/playtest.h"
#include "support/engine_test.h"
#include "support/pixels.h"

namespace gm {
namespace {

class DrawingTest : public EngineTest {
public:
    DrawingTest() {
        Window::UseOffscreen();
        // A camera of size 5 shows 10 units of height, so 320 pixels give 32 to a unit. With 16
        // art pixels to a unit that is exactly 2 screen pixels to an art pixel.
        Window::SetResolution(320, 320, false);
        camera = Spawn("Camera: {size: 5}")->Get<Camera>();
    }

    /// Draws a frame and gives the pixel at a point of the world.
    Pixel Seen(Vec2 point) {
        // The game moves on by kFrame here, so two calls in a row look at two different frames.
        engine->Step(kFrame, true);
        const Bitmap shot = Graphics::Screenshot();
        const Cell pixel(camera->WorldToScreen(point));
        // Screen y counts up from the bottom and bitmap rows count down from the top, so the row
        // is turned round. The world's origin is at screen (160, 160), which is column 160 of row
        // 320 - 1 - 160 = 159.
        return shot.At(pixel.x, shot.height - 1 - pixel.y);
    }

    // Seen looks through this camera, so a test that spawns another one has to store it here.
    Ref<Camera> camera;
};

TEST_F(DrawingTest, SortsByLayerThenOrderThenHeightAndGroupsAsOne) {
    const auto red = Spawn("Sprite: {image: shapes/square, color: red}", {0, 0.1f});
    const auto group = Spawn(R"(
SortGroup: {}
children:
  Front: {position: [0, 0.3], Sprite: {image: shapes/square, color: "#00ff00", order: 9}}
  Back: {position: [0, -0.3], Sprite: {image: shapes/square, color: blue}})");
    // All three squares cover this point. The group stands at height 0, below red's 0.1, so it is
    // drawn in front as a whole, and inside it order 9 puts green over blue.
    EXPECT_EQ(Seen({0, 0}), kGreen);
    group->SetPosition({0, 0.2f});
    // At height 0.2 the group is behind red. The 9 of its front part counts inside the group
    // alone, or green would still win here.
    EXPECT_EQ(Seen({0, 0.1f}), kRed);
    group->Get<SortGroup>()->order = 1;
    // The group's own order is compared before the heights, so 1 against red's 0 brings it forward
    // again.
    EXPECT_EQ(Seen({0, 0.1f}), kGreen);
    red->Get<Sprite>()->layer = DrawingLayer::roofs;
    EXPECT_EQ(Seen({0, 0.1f}), kRed);
    camera->layers = LayerMask::Of({5});
    // None of the drawn objects is on layer 5, so the background is all that is left.
    EXPECT_EQ(Seen({0, 0.1f}), kBlack);
}

TEST_F(DrawingTest, APartSortsWithTheGroupAboveItAsTheTreeAndTheGroupsChange) {
    Spawn("Sprite: {image: shapes/square, color: red}", {0, 0.1f});
    const auto holder = Spawn(R"(
children:
  Part: {position: [0, 0.2], Sprite: {image: shapes/square, color: "#00ff00"}})");
    const auto group = Spawn("SortGroup: {order: 1}", {0, 0.5f});
    // Part is at height 0.2 and red at 0.1. With no group above Part, the lower one is in front.
    EXPECT_EQ(Seen({0, 0.1f}), kRed);
    holder->SetParent(group);
    // The new parent is a group of order 1, and Part now sorts by that instead of by its own
    // height.
    EXPECT_EQ(Seen({0, 0.1f}), kGreen);
    group->Get<SortGroup>()->DestroyComponent();
    // A destroyed component lives until its frame is over. This look still draws with the group,
    // and the next one is the first without it.
    EXPECT_EQ(Seen({0, 0.1f}), kGreen);
    EXPECT_EQ(Seen({0, 0.1f}), kRed);
    group->Add<SortGroup>()->order = 1;
    EXPECT_EQ(Seen({0, 0.1f}), kGreen);
    holder->SetParent(nullptr);
    EXPECT_EQ(Seen({0, 0.1f}), kRed);
}

TEST_F(DrawingTest, APatchJoinsItsCellsAndRoundsItsCorners) {
    AddContent("definitions/test_tiles.yaml",
               "pool: {type: Tile, images: test_tiles/white, color: red, patch: {ragged: 0}}");
    AddContent("sprites/test_tiles.yaml", "- {name: white, shape: box, size: [16, 16], pivot: [0, 0]}");
    camera = Spawn("Camera: {size: 5}")->Get<Camera>();
    const Ref<TileMap> map = Spawn("TileMap: {}")->Get<TileMap>();
    // Four cells make a block, and the fifth, (2, 0), sticks out to the right. That leaves cell
    // (2, 1) empty in the notch beside (1, 1).
    for (const Cell& cell : {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(1, 1), Cell(2, 0)}) {
        map->SetTile(cell, Catalogue::Load<Tile>("test_tiles/pool"));
    }
    // Cells are centred on whole numbers, so (0.5, 0.5) is where four of them meet and (1.5, 0) is
    // the seam between two. (1.55, 0.55) lies just inside the empty cell (2, 1), where the inner
    // corner is filled in to round it.
    for (const Vec2& inside : {Vec2(0.5f, 0.5f), Vec2(1.5f, 0), Vec2(0.5f, -0.4f), Vec2(1.55f, 0.55f)}) {
        EXPECT_EQ(Seen(inside), kRed) << inside.x << ", " << inside.y;
    }
    // (-0.45, -0.45) belongs to cell (0, 0) but falls in its outer corner, which the rounding
    // takes away. (2, 1) is the middle of the empty cell in the notch.
    for (const Vec2& outside : {Vec2(-0.45f, -0.45f), Vec2(0.5f, -0.7f), Vec2(2, 1)}) {
        EXPECT_EQ(Seen(outside), kBlack) << outside.x << ", " << outside.y;
    }
}

TEST_F(DrawingTest, TorchesSideBySideKeepTheirHue) {
    camera->object->Add<Lighting>()->ambient = Color::kBlack;
    Spawn("{scale: 10, Sprite: {image: shapes/square, color: [0.4, 0.4, 0.4, 1], layer: floor}}");
    for (const float x : {0.0f, 0.2f})
        Spawn("Light: {color: [1, 0.6, 0, 1], intensity: 1, range: 8}", {x, 0});
    const Pixel lit = Seen({0.1f, 0});
    // Two such lights add up to nearly (2, 1.2, 0) between them. Cutting each channel at 1 would
    // make red and green equal and turn orange into yellow; keeping the hue leaves green near 0.6
    // of red, below the limit of 0.8.
    EXPECT_LT(lit.g, lit.r * 0.8f);
}

TEST_F(DrawingTest, AnUprightSpriteFlipsInsteadOfTurning) {
    const auto object = Spawn("Sprite: {image: shapes/square, color: red, upright: true, offset: [2, 1]}");
    object->SetRotation(90);
    // A sprite that turned with its object would have its offset at (-1, 2) after 90 degrees. An
    // upright one stays put, and exactly 90 does not flip it yet.
    EXPECT_EQ(Seen({2, 1}), kRed);
    object->SetRotation(170);
    // At 170 degrees the object faces left, so x is mirrored from 2 to -2 while y stays at 1.
    EXPECT_EQ(Seen({-2, 1}), kRed);
}

TEST_F(DrawingTest, LightBrightensAndShadowsAreSoftAndSpareTheAmbient) {
    const auto lighting = camera->object->Add<Lighting>();
    lighting->ambient = Color::kGrey;
    Spawn("{scale: 10, Sprite: {image: shapes/square, color: [0.4, 0.4, 0.4, 1], layer: floor}}");
    Spawn("Light: {intensity: 0.75, range: 20, softness: 0.6}", {-4, 0});
    Spawn("ShadowCaster: {size: 1}", {-1.5f, 0});

    // The floor's own colour as a byte: 0.4 * 255 = 102. Unlit ambient grey halves it, and light
    // can lift it above this.
    constexpr int kOwnLevel = 102;
    EXPECT_GT(Seen({-4, 0}).r, kOwnLevel * 1.8);
    const int shadow = Seen({2, 0}).r;
    // The caster stands between the light and this point, so nothing but the ambient is left: 102
    // / 2 = 51. A shadow that also took the ambient away would be black.
    EXPECT_NEAR(shadow, kOwnLevel / 2, 2);
    // This point is in the soft edge: clearly brighter than the full shadow, and clearly darker
    // than the open floor further up. A hard shadow would match one of the two.
    EXPECT_THAT(Seen({2, 2.3f}).r,
                testing::AllOf(testing::Gt(shadow + 15), testing::Lt(Seen({2, 3.5f}).r - 15)));
    lighting->shadows = false;
    EXPECT_GT(Seen({2, 0}).r, kOwnLevel);
}

TEST_F(DrawingTest, FogKeepsWhatWasUncoveredUnlessItIsDynamic) {
    Spawn("{scale: 10, Sprite: {image: shapes/square, color: red, layer: floor}}");
    // The main camera leaves the Fog layer out, so the fog reaches the screen solely through the
    // sprite that shows the surface.
    camera->layers = LayerMask::Of({0});
    // 160 pixels at 16 to a unit are 10 units, the same as the view of both cameras. A point of
    // the world is therefore at the same place in the fog picture.
    const auto surface = Picture::MakeSurface({160, 160}, Filter::nearest);
    Spawn("Sprite: {}")->Get<Sprite>()->image = surface;
    const auto fog =
        Spawn("Camera: {size: 5, background: blue, layers: [Fog], clears: false}")->Get<Camera>();
    fog->target = surface;
    const auto hero = Spawn(
        "{layer: Fog, FogEraser: {brush: shapes/disc, radius: 1}, FogOfWarPlayer: {FogOfWarRenderer: .}}",
        {-3, 2});
    EXPECT_EQ(Seen({3, 2}), kBlue);
    hero->SetPosition({3, 2});
    EXPECT_EQ(Seen({3, 2}), kRed);
    // The hero has left, but the fog camera does not clear its target, so the hole rubbed earlier
    // stays open.
    EXPECT_EQ(Seen({-3, 2}), kRed);
    fog->clears = true;
    // With clearing on, the surface is filled with blue again before the hero's disc is rubbed
    // out, and places left behind close up.
    EXPECT_EQ(Seen({-3, 2}), kBlue);
}

// Stretched from even texels, the world carries the vignette itself; drawn straight, the vignette is laid on.
TEST_F(DrawingTest, TheVignetteDarkensTheCornersAlikeWhetherTheWorldIsStretchedOrNot) {
    Spawn("{scale: 20, Sprite: {image: shapes/square, color: [0.4, 0.4, 0.4, 1]}}");
    // Above the middle, so that a stretch turned upside down would show it below.
    Spawn("Sprite: {image: shapes/square, color: [0, 1, 0, 1], order: 1}", {0, 1.5f});
    const auto vignette = camera->object->Add<Vignette>();
    struct Case {
        float size;
        float intensity;
        int corner;
    };
    // 2 and about 2.3 screen pixels to an art pixel.
    for (const Case& test : {Case{5, 0.4f, 61}, Case{4.3f, 0.4f, 61}, Case{4.3f, 1, 0}, Case{4.3f, 0, 102}}) {
        camera->size = test.size;
        vignette->intensity = test.intensity;
        // The very corner of the view would map to pixel 320, one past the last. At size 5, 0.02
        // units are 0.64 pixels, which gives 319.36 and so the last pixel.
        const Vec2 corner = camera->View().max - 0.02f;
        EXPECT_NEAR(Seen({0, 0}).r, 102, 1) << test.size << " " << test.intensity;
        EXPECT_GT(Seen({0, 1.5f}).g, 200) << test.size;
        EXPECT_NEAR(Seen({0, -1.5f}).g, 102, 1) << test.size;
        EXPECT_NEAR(Seen(corner).r, test.corner, 2) << test.size << " " << test.intensity;
        // The view is square, so the middle of the right edge and the middle of the top edge are
        // equally far from the centre and must be equally dark.
        EXPECT_NEAR(Seen({corner.x, 0}).r, Seen({0, corner.y}).r, 1) << test.size << " " << test.intensity;
    }
}

TEST_F(DrawingTest, ScreenEffectsChangeThePicture) {
    Spawn("{scale: 10, Sprite: {image: shapes/square, color: [0.4, 0.4, 0.4, 1]}}", {5, 0});
    const auto exposure = camera->object->Add<Exposure>();
    exposure->intensity = 3;
    // Three times 102 would be cut off at 255. The exposure is expected to bend the level instead,
    // from 0.4 to 0.6 of full, which is 153.
    EXPECT_NEAR(Seen({1, 0}).r, 153, 2);
    exposure->SetEnabled(false);
    camera->object->Add<Vignette>();
    EXPECT_NEAR(Seen({1, 0}).r, 102, 1);
    // The vignette's default strength is at work here, and it takes the corner from 102 to 61.
    EXPECT_NEAR(Seen({4.95f, 4.95f}).r, 61, 2);
    camera->object->Add<Blur>()->amount = 1;
    // The square is 10 wide around x = 5, so its left edge is at 0 and this point is just outside,
    // on black. Light found here has been spread by the blur.
    EXPECT_GT(Seen({-0.02f, 0}).r, 10);
}

TEST_F(DrawingTest, ScreenAndWorldAgreeAndPixelPerfectRoundsTheScale) {
    camera->object->SetPosition({10, 20});
    // The view reaches 5 units each way from (10, 20), so (5, 15) is its lower left corner, where
    // screen coordinates begin.
    EXPECT_EQ(camera->WorldToScreen({5, 15}), Vec2(0, 0));
    EXPECT_EQ(camera->ScreenToWorld({320, 160}), Vec2(15, 20));
    camera->size = 4.6f;
    const Ref<PixelPerfect> perfect = camera->object->Add<PixelPerfect>();
    // Size 4.6 gives 320 / 9.2 / 16 = 2.17 screen pixels to an art pixel. Rounded to 2, the view
    // grows to 320 / 32 = 10 units.
    EXPECT_EQ(camera->View().Size(), Vec2(10, 10));
    // Rounded for 200 pixels, one art pixel to a screen pixel, then scaled to these 320.
    perfect->referenceResolution = {200, 200};
    // 200 / 9.2 / 16 = 1.36 is rounded to 1, so the view is 200 / 16 = 12.5 units across.
    EXPECT_EQ(camera->View().Size(), Vec2(12.5f, 12.5f));
}

// Without pixel-perfect, 2.5 screen pixels to an art pixel: drawn straight, a one-pixel line would cover 2
// or 3 of them by turns.
// 5.6 is drawn at 5 texels to an art pixel and enlarged, 2.5 at 3 and shrunk.
TEST_F(DrawingTest, WithoutPixelPerfectEveryArtPixelCoversAsMuchOfTheScreen) {
    AddContent("sprites/test_lines.yaml", "- {name: line, shape: box, size: [1, 16], pivot: [0, 0]}");
    camera = Spawn("Camera: {size: 4}")->Get<Camera>();
    constexpr int kLines = 12;
    constexpr float kArtPixel = 1 / kPixelsPerUnit;
    for (int line = 0; line < kLines; ++line)
        Spawn("Sprite: {image: test_lines/line, color: white}", {(2 * line - kLines) * kArtPixel, 0});
    for (const float screenPerArt : {2.5f, 5.6f}) {
        // Solves the scale for the size: 320 / (2 * 2.5 * 16) gives 4, and 5.6 gives about 1.79.
        camera->size = Window::Size().y / (2 * screenPerArt * kPixelsPerUnit);
        engine->Step(kFrame, true);
        const Bitmap shot = Graphics::Screenshot();
        ASSERT_NEAR(camera->WorldToScreen({kArtPixel, 0}).x - camera->WorldToScreen({0, 0}).x, screenPerArt,
                    0.01f);
        // The lines hang 16 art pixels, one unit, down from their position, so this row crosses
        // them in the middle.
        const int row = shot.height - 1 - ToInt(camera->WorldToScreen({0, -0.5f}).y);
        for (int line = 0; line < kLines; ++line) {
            const float left = (2 * line - kLines) * kArtPixel;
            float covered = 0;
            // The lines are one art pixel wide with gaps as wide between them. Reaching half a gap
            // to either side takes in the whole of one line, blurred edges included, and nothing
            // of its neighbours.
            for (int x = ToInt(camera->WorldToScreen({left - kArtPixel / 2, 0}).x);
                 x < ToInt(camera->WorldToScreen({left + 1.5f * kArtPixel, 0}).x); ++x)
                covered += shot.At(x, row).r / 255.0f;
            // Grey pixels at the edges count by their brightness, so the sum is the line's width
            // in screen pixels even where it ends between two of them.
            EXPECT_NEAR(covered, screenPerArt, 0.2f) << screenPerArt << " line " << line;
        }
    }
}

// Keeps the notices in the order they came, so that a repeated or missing one shows as well as a
// wrong one.
class VisibilityLog : public Component {
public:
    void OnVisibilityChanged(bool visible) override { changes.push_back(visible); }
    std::vector<bool> changes;
};
REGISTER_COMPONENT(VisibilityLog, Component)

TEST_F(DrawingTest, VisibilityNoticesComeWithoutAWindow) {
    const auto stairs = Spawn("{VisibilityWatch: {}, VisibilityLog: {}}");
    Frames(2);
    // The view ends 5 units from the centre, so x = 9 is out of sight.
    stairs->SetPosition({9, 0});
    Frames(2);
    // Two frames were run at each place, yet one notice is expected for each: they tell of
    // changes, not of states.
    EXPECT_EQ(stairs->Get<VisibilityLog>()->changes, (std::vector{true, false}));
    EXPECT_FALSE(Window::IsOpen());
}

TEST_F(DrawingTest, TilesKeepTheirCellsAsTheMapGrowsAndWallsAreSolid) {
    const auto map = Spawn("{TileMap: {}, GridCollider: {}}")->Get<TileMap>();
    const auto wall = Catalogue::Load<Tile>("tiles/catacombs/wall");
    const std::vector<Cell> cells{{-40, -30}, {0, 0}, {1, 0}, {70, 50}};
    // Set out of order, with far cells in between, so that the map has to grow in both directions
    // around tiles it already holds.
    for (const int index : {1, 3, 0, 2}) map->SetTile(cells[index], wall);
    EXPECT_EQ(map->Cells(), cells);
    Frames(1);
    // (0, 0) and (1, 0) touch and share an outline; the other two cells have one each.
    EXPECT_EQ(map->Get<GridCollider>()->Outlines().size(), 3u);
    EXPECT_EQ(Physics::OverlapPoint({-40, -30}).size(), 1u);
    map->SetTile({-40, -30}, nullptr);
    // The collider follows the map in a frame, so one has to pass before physics is asked again.
    Frames(1);
    EXPECT_TRUE(Physics::OverlapPoint({-40, -30}).empty());
    EXPECT_EQ(map->Get<GridCollider>()->Outlines().size(), 2u);
}

/// By the camera's size: two screen pixels to an art pixel, drawn straight, or about 2.3, drawn evenly first.
class StillCamera : public DrawingTest, public testing::WithParamInterface<float> {};

/// The screen holds what it held while the camera stays; a frame after the camera moved back draws all anew.
TEST_P(StillCamera, DrawsTheGroundAgainWhereverItChanged) {
    camera->size = GetParam();
    const auto tile = [](const std::string& key) { return Catalogue::Load<Tile>("tiles/" + key); };
    const auto floor = Spawn("TileMap: {layer: floor}")->Get<TileMap>();
    const auto walls = Spawn("TileMap: {layer: walls}")->Get<TileMap>();
    const auto decal = Spawn("Sprite: {image: shapes/square, color: red, layer: decals}", {1.2f, -0.7f});
    const auto painted = Picture::MakeSurface({16, 16}, Filter::nearest);
    Spawn("Sprite: {layer: decals}", {3.5f, -4.5f})->Get<Sprite>()->image = painted;
    for (int x = -6; x <= 6; ++x) {
        for (int y = -6; y <= 6; ++y) {
            floor->SetTile({x, y}, tile("catacombs/floor"));
            if (y >= 2 || x <= -4) walls->SetTile({x, y}, tile("catacombs/wall"));
        }
    }
    // The ordinary way to the screen: time passes, and what did not change may be taken over from
    // the frame before.
    const auto kept = [&] {
        engine->Step(kFrame, true);
        return Graphics::Screenshot().pixels;
    };
    // With no time passing, so that the water shows the same frame.
    const auto fresh = [&] {
        const Vec2 place = camera->Position();
        camera->object->SetPosition(place + Vec2(0.5f, 0));
        engine->Step(0, true);
        camera->object->SetPosition(place);
        engine->Step(0, true);
        return Graphics::Screenshot().pixels;
    };
    const auto set = [&](const Ref<TileMap>& map, Cell cell, const std::string& key) {
        // The change runs long after this call, when the cell and the key passed in are gone, so
        // the closure holds copies.
        return [=] { map->SetTile(cell, key.empty() ? Asset<Tile>() : tile(key)); };
    };
    // The first entry changes nothing and shows that the two ways of drawing agree to begin with.
    // The others build on one another, each starting from the scene the last one left, so their
    // order matters: the decal is moved before it is destroyed, and the walls are cleared last.
    const std::vector<std::function<void()>> changes{
        [] {},
        set(walls, {0, 2}, ""),
        set(walls, {1, -1}, "catacombs/wall"),
        set(floor, {2, -2}, "catacombs/moss_patch"),
        set(floor, {-1, -3}, "waterDung/water"),
        [&] {
            decal->SetPosition({-1.3f, 0.4f});
        },
        [&] {
            Spawn("Sprite: {image: shapes/square, color: blue, layer: decals}", {-2.5f, -1.5f});
        },
        [&] { decal->Destroy(); },
        [&] {
            walls->KeepPlain({3, 2});
        },
        [&] {
            walls->color = Color{0.5f, 0.6f, 1, 1};
        },
        [&] {
            // The sprite stays as it is and where it is; only the pixels of the surface it shows
            // are new.
            Bitmap green(16, 16);
            std::ranges::fill(green.pixels, kGreen);
            painted->Repaint(green);
        },
        [&] { walls->Clear(); },
    };
    for (size_t step = 0; step < changes.size(); ++step) {
        // Long enough for the camera to count as still.
        for (int frame = 0; frame < 12; ++frame) kept();
        changes[step]();
        // Undrawn, so that what was destroyed has gone.
        engine->Step(0);
        // Taken before fresh() runs, because that call redraws the screen and would wipe out a
        // stale part.
        const std::vector<Pixel> shown = kept();
        EXPECT_TRUE(shown == fresh()) << "after change " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(ArtPixels, StillCamera, testing::Values(5.0f, 4.3f));

/// A glow faded out to no colour at all leaves every pixel as it was, and so does not count as a change.
TEST_F(DrawingTest, AKeptPictureIgnoresDrawingsThatChangeNoPixel) {
    const auto recorded = [](Color color, Blend blend) {
        Recording recording;
        Graphics::Record(&recording);
        Graphics::DrawRect({}, {{10, 10}, {20, 20}}, color, blend);
        // Recording is switched off before the function returns, since Graphics was given a
        // pointer to a local.
        Graphics::Record(nullptr);
        return recording;
    };
    const Recording none;
    // As a byte this alpha is 0.001 * 255 = 0.26, which rounds to nothing. The 0.003 used further
    // down is 0.77 and rounds to 1, the faintest step that can be seen.
    const Color faded = Color::kWhite.WithAlpha(0.001f);
    EXPECT_TRUE(recorded(faded, Blend::normal).Difference(none).empty());
    EXPECT_TRUE(recorded(faded, Blend::additive).Difference(none).empty());
    // Still seen, or darkening what is there.
    EXPECT_EQ(recorded(Color::kWhite.WithAlpha(0.003f), Blend::normal).Difference(none).size(), 1u);
    EXPECT_EQ(recorded(faded, Blend::multiply).Difference(none).size(), 1u);
}

TEST_F(DrawingTest, ParticlesReportWhatTheyHitAndThenRemoveTheirObject) {
    const auto wall = Spawn("BoxCollider: {size: [0.1, 4]}", {2, 0});
    const auto jet = Spawn(R"(
CircleCollider: {radius: 0.5}
Particles: {image: shapes/dot, burst: 5, spread: 20, speed: 30, life: 9, collides: all, destroyWhenDone: true})");
    int hits = 0;
    // Counts hits on the wall alone. The jet has a collider of its own, and its particles start
    // inside it, so they must pass through that one.
    jet->Get<Particles>()->onHit = [&](SceneObject& other) { hits += &other == wall.Peek(); };
    Play(0.5f);
    // At speed 30 the wall, 2 units away, is reached in about 0.07 seconds. Spread by 20 degrees,
    // the particles still meet it, as it is 4 units tall.
    EXPECT_EQ(hits, 5);
    // The particles could live for 9 seconds, so it is their hits that end them, and the object
    // with them, within the half second played.
    EXPECT_FALSE(jet);
}

TEST_F(DrawingTest, TheBoxRoundParticlesFollowsThemAsTheyFlyDieAndComeAgain) {
    const auto jet =
        Spawn("Particles: {image: shapes/dot, playOnEnable: false, spread: 0, speed: 4, life: 1}");
    const auto particles = jet->Get<Particles>();
    // With no particle alive and the object at the origin, the box is just the room kept around a
    // point. The checks add it on each side.
    const float margin = particles->Extent().max.y;
    const auto expect = [&](Vec2 min, Vec2 max) {
        const Bounds box = particles->Extent();
        EXPECT_NEAR(box.min.x, min.x - margin, 0.01f);
        EXPECT_NEAR(box.min.y, min.y - margin, 0.01f);
        EXPECT_NEAR(box.max.x, max.x + margin, 0.01f);
        EXPECT_NEAR(box.max.y, max.y + margin, 0.01f);
    };
    particles->Emit(1);
    Play(0.5f);
    // Half a second at speed 4 takes the particle to x = 2. The box runs from the object to there.
    expect({0, 0}, {2, 0});
    // The object moves away from the first and throws a second.
    jet->SetPosition({-5, 1});
    particles->Emit(1);
    // The first particle stays at (2, 0) although its object has moved, and the second starts at
    // (-5, 1).
    expect({-5, 0}, {2, 1});
    Play(0.6f);
    // The first is gone, and the box no longer reaches it.
    expect({-5, 1}, {-2.6f, 1});
    particles->Clear();
    jet->SetPosition({10, 3});
    expect({10, 3}, {10, 3});
    particles->Emit(1);
    Play(0.25f);
    expect({10, 3}, {11, 3});
}

TEST(LitRoom, TheWalkerRoundsTheWallAndTheSamePlayGivesTheSameBytes) {
    const auto play = [] {
        Playtest game;
        // The seed is fixed, so that anything random falls out alike in both plays.
        game.Run("seed 7\nsize 640 400\nstart lit_room\nwait 0.5");
        const SceneObject& walker = FindObject("Walker");
        float lowest = walker.Position().y;
        // The lowest height on the way is kept, because the end point alone would not tell whether
        // the walker went round the wall or through it.
        game.EveryFrame([&] { lowest = std::min(lowest, walker.Position().y); });
        game.Wait(4);
        EXPECT_LT(lowest, 1.5f);
        EXPECT_LT(Distance(walker.Position(), {12, 4}), 0.3f);
        game.Step(true);
        return EncodePng(Graphics::Screenshot());
    };
    const std::string first = play();
    // An empty picture packs into far fewer bytes, and two of those would be equal too. The size
    // shows that there is something to compare.
    EXPECT_GT(first.size(), 50'000u);
    EXPECT_TRUE(first == play());
}

}  // namespace
}  // namespace gm
