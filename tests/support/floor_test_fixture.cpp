/*
 * Brings the real game to a floor through its start command, then hands the test its hero, player
 * and hub. Preferences are written first because the start reads them. On the test floor the stock
 * dummy is removed and the hub's mob lists are emptied, so tests begin with no mobs but those they
 * place.
 */
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/settings_keys.h"
#include "support/floor_test.h"

namespace gm {

void FloorTest::Start(CharacterClasses heroClass, InputTypes input, const std::string& scene) {
    PrefStore::SetInt(pref::kCurChar, ToInt(heroClass));
    PrefStore::SetInt(pref::kInput, ToInt(input));
    PrefStore::SetInt(pref::kHelloWorld, 1);
    game.Run("start " + scene);
    if (scene == "test_floor") Scene::FindByName("Dummy")->Destroy();
    game.Run("wait 0.02\nwait ready PauseButton");

    hub = GameManager::Instance;
    hero = hub->Player_Mine();
    player = hero->Get<PlayerController>();
    if (scene != "test_floor") return;
    hero->object->SetRotation(0);
    // The destroyed dummy leaves null entries behind, so the lists and the count are put right by
    // hand.
    std::erase(hub->mobsAI, nullptr);
    std::erase(hub->mobsGo, nullptr);
    hub->mobsCount = 0;
}

Ref<SceneObject> FloorTest::Place(std::string_view key, Vec2 offset) {
    // The angle of the negated offset turns the object towards the hero: placed to the east, it
    // faces west.
    const Ref<SceneObject> placed =
        Scene::Create(Scene::Template(key), hero->Position() + offset, AngleOf(-offset));
    Wait(0.05f);
    return placed;
}

Ref<Mob> FloorTest::PlaceDummy(Vec2 offset, float hp) {
    const Ref<Mob> dummy = Place("creatures/training_dummy", offset)->Get<Mob>();
    // Set after `Place` has let the dummy start, so that its own start cannot overwrite these
    // values.
    dummy->hpMax = dummy->HP = hp;
    hub->AddMob(dummy->Get<AIController>(), true);
    return dummy;
}

void FloorTest::Wait(float seconds) {
    game.Run("wait " + ToText(seconds));
}

void FloorTest::TearDown() {
    EXPECT_EQ(Log::FaultCount(), 0);
}

}  // namespace gm
