/*
 * Lets a bot play whole games and measures how far it gets. TryRun goes from scene to scene with a
 * new hero, while TryBoss first stores a profile's progress and then plays one fight. Both set the
 * game up, let PlayScene step the bot frame by frame and end in Finish, which reads the totals
 * from the record and the preferences. Each trial has its own Playtest with a fresh data folder,
 * so nothing carries over from one to the next.
 */
#include "playtest/trials.h"

#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/progression/hero_progress.h"
#include "game/progression/so_skill.h"
#include "playtest/bot.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

// Game time, not real time: PlayScene gives up on a scene after 300 * 60 = 18000 frames.
constexpr float kSecondsPerScene = 300;
/// The preference of a piece of equipment that is paid for five more runs.
constexpr int kBought = 105;

/// What a player has gathered in the runs that it takes to get to a boss.
struct Profile {
    // The scene to start in, and the preference that rises above 0 once its boss is beaten.
    const char* scene;
    const char* winsKey;
    /// The level of each attribute, of the three first skills, and of the buildings that add to the stats.
    int attributes, skills, buildings;
    const char* helmet;
    const char* armour;
    int potions;
};
constexpr Profile kProfiles[kCampaignBosses] = {
    {"floor_catacombsBoss", "SlimeBoss", 2, 2, 1, "cap_leather", "vest_padded", 1},
    {"floor_prisonBoss", "GhostBoss", 5, 4, 4, "helm_kettle", "jerkin_leather", 2},
    {"floor_waterDungBoss", "PaladinBoss", 8, 7, 8, "helm_horned", "mail_chain", 3},
};
/// By class and boss.
constexpr const char* kWeapons[kClassCount][kCampaignBosses] = {
    {"sword_rusty", "mace_flanged", "sword_knight"}, {"bow_short", "bow_yew", "bow_horn"},
    {"staff_ash", "staff_frost", "staff_ember"},     {"rapier_worn", "sabre_rider", "estoc_silver"},
    {"axe_woodsman", "axe_bearded", "hammer_grave"}, {"wand_bone", "staff_sexton", "scythe_reaper"},
};

// Game() starts the engine after the set-up lines, so that TryBoss can store its profile between
// this and the start of the scene.
void SetUp(Playtest& game, CharacterClasses hero, int seed) {
    game.Run(fmt::format("seed {}\npref input 3\npref helloWorld 1\npref curChar {}", seed, ToInt(hero)));
    game.Game();
}

// Writes the profile straight into the preferences, so it has to run before the boss's scene
// starts. `boss` indexes both tables and must be 0 to 2; the rows of kWeapons must follow the
// numbers of the classes.
void Store(int boss, CharacterClasses hero) {
    const Profile& profile = kProfiles[boss];
    for (const HeroProgress::Attribute attribute : HeroProgress::kAttributes)
        PrefStore::SetInt(HeroProgress::AttributeKey(hero, attribute), profile.attributes);
    for (int slot = 0; slot < HeroProgress::kSlotCount; ++slot) {
        // Levels are kept by skill name and not by slot, so the skill chosen for each slot is
        // looked up first.
        const auto& skill = SkillsDataBase::Load()->Of(hero)[HeroProgress::ChosenSkillIndex(hero, slot)];
        PrefStore::SetInt(HeroProgress::SkillKey(skill->nameID), profile.skills);
    }
    for (const char* key : {pref::kBldFght, pref::kBldHsptl, pref::kBldCrit, pref::kBldDefence})
        PrefStore::SetInt(key, profile.buildings);
    // The hero's level is worked out from the same three skill levels, so that the two agree: for
    // boss 1 from {4, 4, 4}.
    PrefStore::SetInt(HeroProgress::LevelKey(hero),
                      HeroProgress::HeroLevel(hero, {profile.skills, profile.skills, profile.skills}));
    for (const char* item : {kWeapons[ToInt(hero)][boss], profile.helmet, profile.armour})
        PrefStore::SetInt(item, kBought);
}

/// Plays until the scene changes or `won` holds; false when the hero dies or the time runs out first.
bool PlayScene(Playtest& game, TrialResult& result, PlayStyle style, const std::function<bool()>& won = {}) {
    Bot bot;
    bot.careful = style == PlayStyle::Careful;
    bot.plain = style == PlayStyle::Plain;
    // Compared by count and not by name, so that loading a scene of the same name also counts as
    // leaving.
    const int load = Scene::LoadCount();
    for (int frame = 0; frame < kSecondsPerScene * Playtest::kFramesPerSecond; ++frame) {
        // Tested before the death screen, so a scene left or a boss beaten counts even if the hero
        // dies in the same frame.
        if (Scene::LoadCount() != load || (won && won())) return true;
        const Ref<GameManager> hub = GameManager::Instance;
        if (hub && hub->screenState == GameManager::ScreenStates::DEATHSCREEN) return false;
        if (const Ref<Character> hero = GameManager::LocalHero();
            hero && hero->initialed && result.floors == 0)
            result.lowestHealth = std::min(result.lowestHealth, hero->HP / hero->HP_max());
        bot.Think();
        game.Step();
    }
    Log::Error("Seed {}: the bot is stuck in {}: {}", game.Record().seed, Scene::Name(), bot.Describe());
    result.stuck = true;
    return false;
}

TrialResult Finish(Playtest& game, TrialResult result) {
    result.seconds = static_cast<float>(game.Record().frames) / Playtest::kFramesPerSecond;
    result.coins = PrefStore::GetInt(pref::kMoney);
    result.levels = PrefStore::GetInt(pref::kLvlUp);
    return result;
}

}  // namespace

TrialResult TryRun(CharacterClasses hero, int seed, int floors, PlayStyle style) {
    Playtest game;
    SetUp(game, hero, seed);
    game.Start("floor_catacombs");
    TrialResult result;
    while (result.floors < floors) {
        // Taken before the scene is played, because afterwards the name is that of the next one.
        const std::string scene = Scene::Name();
        const bool boss = scene.ends_with("Boss");
        // Reaching the second boss counts as met but ends the run before the fight, so a run beats
        // at most one boss.
        if ((boss && ++result.bossesMet == 2) || !PlayScene(game, result, style)) break;
        // Reached only when the hero left the scene alive. Leaving floor_catacombs and then
        // floor_catacombsBoss makes 2 floors and 1 boss; a scene without the prefix adds no floor.
        result.floors += scene.starts_with("floor_");
        result.bossesBeaten += boss;
    }
    return Finish(game, result);
}

TrialResult TryBoss(CharacterClasses hero, int seed, int boss) {
    const Profile& profile = kProfiles[boss];
    Playtest game;
    SetUp(game, hero, seed);
    Store(boss, hero);
    game.Start(profile.scene);
    // The lines run in order, so the potions are given only after the scene has run for a tenth of
    // a second.
    game.Run(fmt::format("wait 0.1\ngive potion_healing {}", profile.potions));
    TrialResult result{.bossesMet = 1};
    // Testing for more than 0 relies on the fresh data folder: with an earlier win stored, the
    // fight would end before its first frame.
    result.bossesBeaten =
        PlayScene(game, result, PlayStyle::Careful, [&] { return PrefStore::GetInt(profile.winsKey) > 0; });
    return Finish(game, result);
}

}  // namespace gm
