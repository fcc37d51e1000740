/*
 * Checks when preferences reach the disk, which objects the preference and platform tools hide,
 * the colour space warning and the limits of the speed factor. Preferences are set before a tool
 * is spawned, because its effect is read straight after, with no frame between.
 */
#include "game/core/pref_store.h"

#include "engine/gui/text.h"
#include "engine/platform/data_folder.h"
#include "engine/render/graphics.h"
#include "game/core/pref_components.h"
#include "game/core/shared_enums.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using PrefStoreTest = EngineTest;

TEST_F(PrefStoreTest, TheFirstQuitListenerStaysAndFlushesWhenTheFocusGoes) {
    const Ref<SceneObject> first = Spawn("PrefStoreQuitListener: {}");
    const Ref<SceneObject> second = Spawn("PrefStoreQuitListener: {}");
    Frames(1);
    EXPECT_TRUE(first && !second);

    PrefStore::SetInt("money", 3);
    const std::string path = DataFolder::Root() + "/preferences";
    // Setting a value alone writes nothing yet; the loss of focus below does.
    EXPECT_FALSE(Files::Exists(path));
    Engine::SetFocused(false);
    EXPECT_THAT(Files::Read(path).value_or(""), testing::HasSubstr("money"));
}

TEST_F(PrefStoreTest, AToolHidesItsObjectBelowTheWantedValue) {
    PrefStore::SetInt("bld_map", 2);
    EXPECT_TRUE(Spawn("PrefStore_Tool: {IntPrefs: bld_map, IntValue: 2}")->IsActive());
    EXPECT_FALSE(Spawn("PrefStore_Tool: {IntPrefs: bld_map, IntValue: 3}")->IsActive());
    // With no IntValue given, even a key that was never set keeps the object on show.
    EXPECT_TRUE(Spawn("PrefStore_Tool: {IntPrefs: missing}")->IsActive());
}

TEST_F(PrefStoreTest, OnlyThisBuildsFlagKeepsAPlatformsObjectOnShow) {
    EXPECT_TRUE(Spawn("PlatformTool: {Android: true}")->IsActive());
    EXPECT_FALSE(Spawn("PlatformTool: {Windows: true, iOS: true}")->IsActive());
}

TEST_F(PrefStoreTest, TheColourSpaceWarningShowsWhereBlendingIsNotLinear) {
    const Ref<SceneObject> warning = Spawn("Text: {}");
    warning->SetActive(false);
    Spawn("WarningLinearColorSpace: {}")->Get<WarningLinearColorSpace>()->warningText = warning->Get<Text>();
    Frames(1);
    EXPECT_EQ(warning->ActiveSelf(), !Graphics::kLinearColorSpace);
}

TEST(WorldSpeed, TakesOnlyValuesBetweenZeroAndTen) {
    c::SpeedFactor speed;
    // Both limits are excluded: 9.99 is taken, then 0, 10 and -1 are each ignored and the
    // assignment yields the kept 9.99.
    for (const float factor : {9.99f, 0.f, 10.f, -1.f}) EXPECT_EQ(speed = factor, 9.99f);
}

}  // namespace
}  // namespace gm
