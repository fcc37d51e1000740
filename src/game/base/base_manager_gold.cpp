/*
 * Turns the hours since the last collection into waiting gold, and pays coins and gems out as
 * pieces that fly to their counters. UpdateGold sets the amount and GoldPool makes hidden coins
 * for it; GetCurGold and GemsSpawn pass pieces to Release, which lists them in owed_ and sends
 * them off one by one. A piece adds its value to the stored money only in Destr, so until then
 * owed_ is the record of the debt. The counters and the daily bonus panel are drawn here too.
 */
#include <climits>

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/base/base_coins_upper.h"
#include "game/base/base_manager.h"
#include "game/base/building.h"
#include "game/base/camp_calendar.h"
#include "game/base/camp_keys.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/popup_colors.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/sfx_controller.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

/// By the level of the first building, from 1.
constexpr int kGoldPerHour[] = {50, 100, 200, 300, 400, 500, 600, 700, 800, 1000};

/// The most pieces that one collection or claim sends flying; more money is shared among them. A daily
/// quest pays at most this many gems, so only a damaged stored reward is shared.
constexpr int kMostPieces = 60;
constexpr int kCoinScatter = 30;
constexpr int kGemScatter = 60;
// In seconds of real time; a full load of 60 pieces takes 3 seconds to set off.
constexpr float kReleaseInterval = 0.05f;
/// After the last coin of a collection has set off, the plan shows what the gold now buys.
constexpr float kPlanRedrawDelay = 0.5f;
constexpr float kFlightPerFrame = 25;
// Squared, so a radius of about 14, which is more than half of the 25 a piece moves in a frame. A
// piece therefore cannot keep jumping over its counter: from 38 away it stops at 13 and has
// arrived; from 40 it goes to 15, steps across to 10 and has arrived.
constexpr float kArrivalSqrDistance = 200;

constexpr float kTodayScale = 1.5f;
constexpr float kDailyPanelSeconds = 7;

struct MoneyAchievement {
    int above;
    const char* id;
};
// The bounds are exclusive and tested one by one: 25'000 coins unlock nothing, 60'000 unlock the
// first two.
constexpr MoneyAchievement kMoneyAchievements[] = {{25'000, "achievement_pocket_money"},
                                                   {50'000, "achievement_banker"},
                                                   {200'000, "achievement_golden_mountains"},
                                                   {1'000'000, "achievement_underground_king"}};

DateTime LastCollection() {
    return {PrefStore::GetInt(pref::kGoldYear), PrefStore::GetInt(pref::kGoldMonth),
            PrefStore::GetInt(pref::kGoldDay), PrefStore::GetInt(pref::kGoldHour)};
}

// Has to write the same four keys that LastCollection reads. Minutes are not kept.
void StoreCollection(const DateTime& now) {
    PrefStore::SetInt(pref::kGoldYear, now.year);
    PrefStore::SetInt(pref::kGoldMonth, now.month);
    PrefStore::SetInt(pref::kGoldDay, now.day);
    PrefStore::SetInt(pref::kGoldHour, now.hour);
}

/// What each flying piece pays of `count` times `value`: the same sum, in at most `kMostPieces`.
std::vector<int> PieceValues(int count, int value) {
    const int pieces = Clamp(count, 0, kMostPieces);
    const long long total = static_cast<long long>(std::max(count, 0)) * value;
    std::vector<int> values;
    values.reserve(pieces);
    for (long long i = 0; i < pieces; ++i) {
        // The difference of two rounded running totals, so rounding loses nothing. For 100 times
        // 5, the total of 500 goes into 60 pieces: the first three get 8, 8 and 9, and all of them
        // together 500. Up to 60 pieces each get exactly `value`, and a count of 0 never reaches
        // the division.
        const long long share = total * (i + 1) / pieces - total * i / pieces;
        values.push_back(static_cast<int>(Clamp<long long>(share, INT_MIN, INT_MAX)));
    }
    return values;
}

/// A point on the screen as the `pos` of a centred child.
Vec2 PlaceIn(SceneObject& parent, Vec2 screenPoint) {
    return UiRect::Of(parent).ToLocal(screenPoint);
}

}  // namespace

REGISTER_COMPONENT(BaseCoinsUpper, Component)

Ref<SceneObject> BaseCoinsUpper::Counter() const {
    return Scene::FindByTag(type == MoneyType::gems ? "gems" : "coins");
}

// The piece must already stand at its starting point, since the popup text appears there.
void BaseCoinsUpper::Initialize() {
    object->SetActive(true);
    const Vec2 onScreen = object->Parent()->WorldPose().ToWorld(UiRect::Of(*object).pos);
    Scene::Find<PopupTextManager>()->CreatePopupText(
        onScreen, "+" + ToText(value), type == MoneyType::gems ? popup_color::kGreen : popup_color::kYellow,
        BaseManager::Instance->pieceLooks.Float(0.8f, 1.2f));
    SFXController::PlaySFX(goldSpawn);
}

void BaseCoinsUpper::FrameStep() {
    const Vec2 targetPosition = PlaceIn(*object->Parent(), Counter()->Position());
    Vec2& pos = UiRect::Of(*object).pos;
    pos += Normalized(targetPosition - pos) * kFlightPerFrame;
    if (SqrDistance(pos, targetPosition) >= kArrivalSqrDistance) return;
    Counter()->Get<Animator>()->SetTrigger("Up");
    SFXController::PlaySFX(goldSFX);
    // Paying comes first: the counter redraw reads the stored money, and PieceLanded drops only
    // pieces that are paid or gone.
    Destr();
    BaseManager::Instance->UpdateMoneyText();
    BaseManager::Instance->PieceLanded();
}

// Both an arrival and PayWhatIsOwed can end a piece; paid_ turns the second call into nothing.
void BaseCoinsUpper::Destr() {
    if (std::exchange(paid_, true)) return;
    PrefStore::AddInt(type == MoneyType::gems ? pref::kGems : pref::kMoney, value);
    object->Destroy();
}

// With the first building at level 3 the rate is 200, so 5 hours give 1000. Without a count of
// hours the full maxGoldTime is paid, 1600 for 8 hours. A level outside the table, such as 0,
// leaves perHGold as it was. buildingsDB must not be empty.
void BaseManager::UpdateGold() {
    const int rate = buildingsDB.front()->lvl - 1;
    if (HasIndex(kGoldPerHour, rate)) perHGold = kGoldPerHour[rate];
    curGold = CountHours(LastCollection(), Calendar::Now()).value_or(maxGoldTime) * perHGold;
    DrawWaitingGold();
    GoldPool();
}

void BaseManager::DrawWaitingGold() {
    const bool ready = curGold > 0;
    txtGold->text = ready ? "+" + ToText(curGold) : "";
    imgGold->fill = static_cast<float>(curGold) / static_cast<float>(maxGoldTime * perHGold);
    btnGold->interactable = ready;
    btnGold->Get<Animator>()->SetBool("Ready", ready);
}

std::vector<Ref<BaseCoinsUpper>> BaseManager::MakePieces(Ref<BaseCoinsUpper> original, int count,
                                                         int value) const {
    std::vector<Ref<BaseCoinsUpper>> pieces;
    for (const int share : PieceValues(count, value)) {
        const Ref<BaseCoinsUpper> piece = Scene::CreateUnder(original, canvasGO);
        piece->object->SetActive(false);
        piece->value = share;
        pieces.push_back(piece);
    }
    return pieces;
}

// A coin is worth half an hour: 1000 gold at 200 an hour makes 10 coins of 100. The minimum of 1
// keeps a rate below 2 from dividing by zero.
void BaseManager::GoldPool() {
    const int share = std::max(perHGold / 2, 1);
    std::ranges::move(MakePieces(goldGo, curGold / share, share), std::back_inserter(goldPool));
}

// The pool is emptied as it is handed over, so a second press cannot fly the same coins. The
// waiting gold drops to 0 at once, while the money arrives with the coins.
void BaseManager::GetCurGold() {
    Release(std::exchange(goldPool, {}), UiRect::Of(*btnGold->object).ScreenBounds().Centre(), kCoinScatter,
            [this] { After(kPlanRedrawDelay, [this] { InvokeUpdatebuildings(); }); });
    curGold = 0;
    DrawWaitingGold();
    StoreCollection(Calendar::Now());
    needSaving = true;
}

void BaseManager::GemsSpawn(Ref<BaseCoinsUpper> go, Vec2 position, int times) {
    Release(MakePieces(go, times, go->value), position, kGemScatter);
    if (CheckQuestsOnGemsSpawn) CheckTodayQuestsToList();
}

void BaseManager::Release(std::vector<Ref<BaseCoinsUpper>> pieces, Vec2 position, int scatter,
                          std::function<void()> afterLast) {
    // Listed before the first one sets off, so leaving halfway also pays the pieces that are still
    // hidden. The move below empties `pieces`, so this copy has to come first.
    owed_.insert(owed_.end(), pieces.begin(), pieces.end());
    Run(ReleaseOneByOne(std::move(pieces), position, scatter, std::move(afterLast)));
}

Routine BaseManager::ReleaseOneByOne(std::vector<Ref<BaseCoinsUpper>> pieces, Vec2 position, int scatter,
                                     std::function<void()> afterLast) {
    for (const Ref<BaseCoinsUpper>& piece : pieces) {
        // A missing piece means that PayWhatIsOwed has settled the whole list, so there is nothing
        // left to send. `afterLast` still runs.
        if (!piece) break;
        const auto offset = static_cast<float>(pieceLooks.Int(-scatter, scatter));
        UiRect::Of(*piece->object).pos = PlaceIn(*canvasGO, position) + Vec2(offset);
        piece->Initialize();
        AWAIT(RealSeconds(kReleaseInterval));
    }
    if (afterLast) afterLast();
}

void BaseManager::PayWhatIsOwed() {
    for (const Ref<BaseCoinsUpper>& piece : std::exchange(owed_, {})) {
        if (piece) piece->Destr();
    }
}

// Pieces that have not set off yet are still listed, so a collection is saved once at its end and
// not after each coin.
void BaseManager::PieceLanded() {
    std::erase_if(owed_, [](const Ref<BaseCoinsUpper>& piece) { return !piece || piece->IsPaid(); });
    if (owed_.empty()) SaveProgress();
}

void BaseManager::UpdateMoneyText() {
    const int money = PrefStore::GetInt(pref::kMoney);
    txt_coins->text = Texts::Counter(money);
    txt_gems->text = Texts::Counter(PrefStore::GetInt(pref::kGems));
    for (const auto& [above, id] : kMoneyAchievements) {
        if (money > above) GamesService::UnlockOnce(id, id);
    }
    // A building chosen before the gold came in would stay greyed out with the gold there.
    ShowAffordability();
}

void BaseManager::CheckEveryday() {
    if (!CountDailyVisit(Calendar::Now())) return;
    DailyXP_go->SetActive(true);
    DrawDailyToday();
    After(kDailyPanelSeconds, [this] { DailyClose(); });
}

// The stored day counts from 1 and the lists from 0: a stored 3 marks days[2]. `bonuses` needs an
// entry for each of `days`.
void BaseManager::DrawDailyToday() {
    for (int i = 0; i < Count(days); ++i) {
        const int day = i + 1;
        const bool today = PrefStore::GetInt(pref::kDailyXP) == day;
        Text& name = *days[i];
        Text& bonus = *bonuses.at(i);
        name.text = today ? Tr("daily_today") : Tr("daily_day") + " " + ToText(day);
        name.color = today ? dayToday : dayNormal;
        bonus.text = fmt::format("×{}%", XP_Bonus(day));
        bonus.color = today ? xpToday : xpNormal;
        for (const Text* label : {&name, &bonus}) label->object->SetLocalScale(Vec2(today ? kTodayScale : 1));
    }
}

void BaseManager::DailyClose() {
    DailyXP_go->SetActive(false);
}

}  // namespace gm
