/*
 * Counts what a run brought, shows it on the death screen and settles the stored records when the
 * run ends. DeathScreen slows play, opens the screen and passes the lines from CountRunResults one
 * at a time to ShowResult, which counts each up and lets a press finish it. ExitPrefs is the
 * closing step: it stores the records, sells the bag and resets the run's preferences. Both paths
 * price the bag with BagValue, so the sum shown matches the sum paid.
 */
#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/core/analytics_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/player/player_controller.h"
#include "game/saving/dungeon_saving.h"
#include "game/shop/shop_stock.h"
#include "game/ui/camera_controller.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

constexpr float kDyingTimeScale = 0.15f;
constexpr float kDyingSeconds = 3;
/// Large totals are counted up in this many steps.
constexpr int kCountSteps = 25;
constexpr int kEquipmentPriceShare = 5;
constexpr char kCoinsEverKey[] = "MoneyFullTime";
constexpr char kFullBagAchievement[] = "housewifely";

constexpr const char* kClassTitles[] = {"WARRIOR", "ARCHER", "WIZARD", "HUNTER", "BERSERKER", "NECROMANCER"};
constexpr Locations kEndlessLocations[] = {Locations::catacombs, Locations::crypt,     Locations::prison,
                                           Locations::tomb,      Locations::waterDung, Locations::ruins};

bool IsEndless() {
    return PrefStore::GetInt(pref::kEndless) == 1;
}

/// Whether the value beat the stored one.
bool StoreBest(const std::string& key, int value) {
    // An equal value is not a record; only a higher one is stored and reported as true.
    if (PrefStore::GetInt(key) >= value) return false;
    PrefStore::SetInt(key, value);
    return true;
}

int FloorsEntered() {
    return PrefStore::GetInt(pref::kRealDeep) + 1;
}

/// What an item of the bag fetches when the run ends.
int SaleValue(const Asset<SO_Item>& item) {
    // Trash fetches its full price and equipment a fifth, rounded down, so a price of 99 brings
    // 19. Usables are sold by count, unless they are passive or KitCopies finds some in the kit;
    // anything else is worth nothing.
    if (item.As<SO_ItemTrash>()) return item->Price();
    if (item.As<SO_ItemEquip>()) return item->Price() / kEquipmentPriceShare;
    const Asset<SO_ItemUsable> usable = item.As<SO_ItemUsable>();
    const bool sold = usable && !usable->passive && ShopStock::KitCopies(*usable) == 0;
    return sold ? usable->Price() * usable->count : 0;
}

int BagValue(const Character& hero) {
    int value = 0;
    // The saturating sum stops at the largest integer, so a very rich bag cannot wrap round to a
    // negative value.
    for (const Asset<SO_Item>& item : hero.inventory) value = SaturatingAdd(value, SaleValue(item));
    return value;
}

std::string KillerOf(const Character& hero) {
    if (hero.DamageSource.empty()) return "-";
    // A source with no text of its own is shown with the general trap text.
    return Tr(Texts::Has(hero.DamageSource) ? hero.DamageSource : "death_trap");
}

int LargeStep(int total) {
    // Division rounded up: a total of 100 gives steps of 4, and 101 gives steps of 5, so the count
    // never takes more than 25 steps. Totals up to 25 go one by one.
    return (total - 1) / kCountSteps + 1;
}

std::string CoinsText(int coins) {
    return Texts::Counter(coins);
}

std::function<std::string(int)> Gain(const char* unit, std::string (*number)(int) = ToText) {
    return [=](int value) { return "+" + number(value) + " " + Tr(unit); };
}

std::function<std::string(int)> Tally(const char* label) {
    return [=](int value) { return Tr(label) + ToText(value); };
}

void ReportRecords(const Character& hero) {
    // The stored -1 marks the achievement as reported, so a full bag sends it once.
    if (PrefStore::GetInt(kFullBagAchievement) != -1 && Count(hero.inventory) == hero.BagCapacity()) {
        GamesService::ReportProgress(kFullBagAchievement, 100);
        PrefStore::SetInt(kFullBagAchievement, -1);
    }
    for (const char* key : {pref::kMaxDeep, pref::kMaxRaids, pref::kLvlUp, pref::kKilledMonsters}) {
        GamesService::ReportScore(key, PrefStore::GetInt(key));
    }
}

}  // namespace

std::string GameManager::charClass(int index) {
    return HasIndex(kClassTitles, index) ? Tr(kClassTitles[index]) : "???";
}

Routine GameManager::DeathScreen() {
    SetPlaySpeed(kDyingTimeScale);
    AWAIT(RealSeconds(kDyingSeconds));
    // The run may have been closed during the wait; leaving here keeps the screen from opening
    // over a finished run.
    if (runClosed_) co_return;

    const Ref<Character> hero = Player_Mine();
    OpenDeathScreen(*hero);
    const std::vector<ResultLine> lines = CountRunResults(*hero);
    // The lines and the score are read before the long waits, so nothing after this point needs
    // the hero any more.
    const int score = hero->Get<PlayerController>()->GetScore();
    AWAIT(RealSeconds(0.9f));
    // The scene has to supply a label for each line, up to six, as the index is checked by at.
    for (int i = 0; i < Count(lines); ++i) AWAIT(ShowResult(deathResults.at(i), lines[i]));

    Log::Info("RATING: {}", score);
    if (IsEndless() && score > 0) {
        const ResultLine line{score, LargeStep(score), Tally("death_score")};
        AWAIT(ShowResult(deathResultsScore, line));
        if (newRecord) deathResultsScore->text += " " + Tr("death_newRecord");
    }
    AWAIT(RealSeconds(0.8f));
    DeathScreenAnim->SetTrigger("ShowEnd");
}

void GameManager::OpenDeathScreen(const Character& hero) {
    SetShown(DeathScreenAnim, true);
    ClearDeathScreen();
    DeathScreenAnim->SetBool("Show", true);
    ChangeState(ScreenStates::DEATHSCREEN);
    // Game time stands still from here on, which is why the result routines measure their pauses
    // in RealSeconds.
    Time::SetScale(0);
    if (CameraController::Instance) CameraController::Instance->Stop();

    DeathScreenAnim->object->GetInChildren<Text>()->text =
        ToUpper(charClass(ToInt(hero.charClass))) + " " + Tr("death_died");
    locationNameDeath->text = LocationTitle();
    killerName->text = Tr("death_killer") + KillerOf(hero);
    ButRes->interactable = true;
    // Forgets a press left from play, which would otherwise skip the count of the first line.
    InputPress = false;
}

void GameManager::ClearDeathScreen() {
    DeathScreenAnim->object->GetInChildren<Text>()->color = Color::kRed.WithAlpha(0);
    DeathScreenAnim->object->GetInChildren<Image>()->color = Color::kClear;
    ButLeave->object->Parent()->SetActive(false);
    const auto hide = [](Ref<Text> line) {
        line->text.clear();
        line->object->GetInParents<Animator>()->SetBool("Show", false);
    };
    std::ranges::for_each(deathResults, hide);
    hide(deathResultsScore);
}

std::vector<GameManager::ResultLine> GameManager::CountRunResults(const Character& hero) {
    // Read back from the preference because a resumed run skips StoreRunStart, which would have
    // set the field.
    moneyDefault = PrefStore::GetInt(pref::kMoneyDefault);
    // Spending more than was earned shows as zero: a run begun with 100 coins and ended with 80
    // gains nothing, one ended with 150 gains 50.
    const int coins = std::max(SaturatingSub(SaturatingAdd(curMoney, moneyMod), moneyDefault), 0);
    const int bag = std::max(BagValue(hero), 0);
    PrefStore::AddInt(kCoinsEverKey, SaturatingAdd(coins, bag));

    const int floors = FloorsEntered();
    // If the current floor had monsters, it is left out of the limit: on the fourth floor at most
    // 3 can count as cleared, or 4 if it had none.
    const int cleared =
        Clamp(hero.Get<PlayerController>()->clearedFloors, 0, mobsCount > 0 ? floors - 1 : floors);
    const auto floorsText = [=](int value) {
        // While the count climbs the words for "out of" stand between the numbers; the final value
        // uses a slash, as in 3/4.
        const std::string outOf = value < cleared ? " " + Tr("_outOf") + " " : "/";
        return Tr("ui_floorsCleaned") + ": " + ToText(value) + outOf + ToText(floors);
    };

    std::vector<ResultLine> lines{
        {SaturatingSub(hero.lvl, PrefStore::GetInt(pref::kSkillsDefault)), 1, Gain("ui_skills_points")},
        {coins, LargeStep(coins), Gain("ui_coins", CoinsText)},
        {bag, LargeStep(bag), Gain("ui_coinsItems", CoinsText)},
        {SaturatingSub(SaturatingAdd(curGems, GemsMod), gemsDefault), 1, Gain("ui_gems")},
        {cleared, 1, floorsText},
        {hero.killedMobs, 1, Tally("death_kills")},
    };
    // Lines without a gain are left out, so ShowResult always has at least one value to show.
    std::erase_if(lines, [](const ResultLine& line) { return line.total <= 0; });
    return lines;
}

Routine GameManager::ShowResult(Ref<Text> label, ResultLine line) {
    const Ref<Animator> animator = label->object->GetInParents<Animator>();
    AWAIT(RealSeconds(0.2f));
    animator->SetBool("Show", true);
    AWAIT(RealSeconds(0.4f));
    for (int value = 0; value < line.total;) {
        // Taking the press also clears it, so one press finishes one line. Otherwise a total of
        // 101 in steps of 5 climbs to 100 and the last step is cut to land on 101.
        value = std::exchange(InputPress, false) ? line.total
                                                 : std::min(SaturatingAdd(value, line.step), line.total);
        label->text = line.text(value);
        SFXController::PlaySFX(ScoreSound);
        animator->SetTrigger("Up");
        AWAIT(NextFrame());
    }
}

void GameManager::UpdateLocationRecord() {
    const int score = Player_Mine()->Get<PlayerController>()->GetScore();
    // Raises newRecord but never lowers it; DeathScreen reads it to add the record text to the
    // score.
    if (StoreBest(EnumName(location) + "_score", score)) newRecord = true;
}

void GameManager::RecordDepth() {
    StoreBest(pref::kMaxDeep, FloorsEntered());
}

void GameManager::ExitPrefs() {
    // Nothing is settled unless both start-up flags are set and the run is still open.
    if (!awakeSucc || !startSucc || runClosed_) return;
    PrefStore::AddInt(pref::kMaxRaids);
    // Depth and records must be taken before the reset below, which puts kRealDeep, the source of
    // FloorsEntered, back to 0.
    RecordDepth();
    if (const Ref<Character> hero = Player_Mine()) SettleRun(*hero);

    PrefStore::SetInt(pref::kCurDeep, 1);
    // The snapshots a resumed run kept belong to the run that ends here.
    DungeonSaving::RemoveSaves();
    DungeonSaving::RemoveStaticSaves();
    for (const char* key : {pref::kNewItem, pref::kClearsList, pref::kNeedLoading, pref::kNewDungeon,
                            pref::kRealDeep, pref::kFirstAwake}) {
        // Clearing kNewDungeon lets the next run store its own starting totals through
        // RegisterLateHero.
        PrefStore::SetInt(key, 0);
    }
    // Comes last so that the save includes the sold bag and all the reset values.
    PrefStore::ManualySave();
}

/// Stores and reports the hero's records, and sells the bag.
void GameManager::SettleRun(const Character& hero) {
    const int cleared = hero.Get<PlayerController>()->clearedFloors;
    if (IsEndless()) StoreBest(EnumName(location) + pref::kEndless, cleared);
    if (GamesService::IsSignedIn()) {
        ReportEndlessLeaderboards();
        ReportRecords(hero);
    }
    // The bag is paid out whether or not the player is signed in, and the stored purse is kept
    // from going below zero.
    PrefStore::SetInt(pref::kMoney, std::max(PrefStore::AddInt(pref::kMoney, BagValue(hero)), 0));
    if (!analyticsManager) return;
    // Unlike the lines on the death screen, these differences are not raised to zero, so a run
    // that lost coins is reported with a negative amount.
    analyticsManager->OnGameOver(
        EnumName(hero.charClass), FloorsEntered(), EnumName(location),
        SaturatingSub(hero.lvl, PrefStore::GetInt(pref::kSkillsDefault)),
        SaturatingSub(SaturatingAdd(curMoney, moneyMod), PrefStore::GetInt(pref::kMoneyDefault)),
        SaturatingSub(curGems, gemsDefault));
}

void GameManager::ReportEndlessLeaderboards() {
    // Only the listed locations send a score, and only in endless mode; the leaderboard's id is
    // built from the location's name.
    if (!IsEndless() || !Contains(kEndlessLocations, location)) return;
    GamesService::ReportScore("endless_" + EnumName(location),
                              Player_Mine()->Get<PlayerController>()->GetScore());
}

}  // namespace gm
