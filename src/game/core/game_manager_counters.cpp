/*
 * Keeps money and gems as a shown total plus a pending part, and draws them with the monster count
 * and frame rate. Gains go into the pending part and push back a shared deadline; once it passes,
 * `CountIn` moves the pending part over in steps, leaving the sum of both unchanged. Drawing only
 * reads these numbers.
 */
#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"

namespace gm {
namespace {

/// How long a gain stays on show before it is counted in.
constexpr float kCountDelay = 0.5f;
/// Larger sums are counted in a tenth at a time.
constexpr int kCoinByCoin = 100;

Color FrameRateColor(float fps) {
    return fps < 10 ? Color::kRed : fps < 25 ? Color::kYellow : Color::kGreen;
}

// Works in both directions: with `most` 1, a pending -5 becomes -4 and the total drops by 1.
// Nothing moves at zero. `most` must not be negative.
void Transfer(int& pending, int& total, int most) {
    const int step = Clamp(pending, -most, most);
    pending -= step;
    total = SaturatingAdd(total, step);
}

void ShowPending(Text& label, int pending) {
    label.text = (pending > 0 ? "+" : "") + ToText(pending);
}

void ShowCounter(Text& totalText, int total, Text& pendingText, int pending, Animator& animator) {
    totalText.text = Texts::Counter(total);
    ShowPending(pendingText, pending);
    if (animator.object->IsActive()) animator.SetBool("Up", pending != 0);
}

void Bump(Animator& label) {
    if (label.object->IsActive()) label.SetTrigger("Update");
}

}  // namespace

void GameManager::AddMoney(int count, bool useMod) {
    // The bonus is a percentage: 40 coins with an effect of 25 become 50. Without a hero the plain
    // count is added.
    if (const Ref<Character> hero = Player_Mine(); hero && useMod) {
        count = ToInt(static_cast<float>(count) * (1 + hero->getGoldModEffect / 100));
    }
    moneyMod = SaturatingAdd(moneyMod, count);
    nextMoney = Time::Now() + kCountDelay;
    Bump(*moneyModAnim);
}

void GameManager::AddCrystall(int i) {
    GemsMod = SaturatingAdd(GemsMod, i);
    nextMoney = Time::Now() + kCountDelay;
    Bump(*gemsModAnim);
    // Gems are stored at once, so the saved amount does not wait for the counting on screen.
    PrefStore::AddInt(pref::kGems, i);
}

void GameManager::ShowGoldAndGems(bool show) {
    using Tab = UI_RightTopBar::States;
    // Acting only on a change keeps a repeated show from overwriting `oldTab` with the disabled
    // tab, which would lose the tab to return to.
    if (rightBar && show != showGems) {
        if (show) oldTab = ToInt(rightBar->cur_state);
        rightBar->cur_state = show ? Tab::disabled : static_cast<Tab>(oldTab);
        rightBar->UpdateTabs();
    }
    showGems = show;
}

void GameManager::CountIn() {
    if (Time::Now() <= nextMoney) return;
    // The step is recomputed on each call: 250 pending moves 25, then 225 moves 22, and from 100
    // down it goes coin by coin. Gems always go singly.
    Transfer(moneyMod, curMoney, std::abs(moneyMod) > kCoinByCoin ? std::abs(moneyMod) / 10 : 1);
    Transfer(GemsMod, curGems, 1);
}

void GameManager::ShowCounters() {
    if (moneyModText->object->Parent()->Parent()->IsActive()) {
        ShowCounter(*curMoneyText, curMoney, *moneyModText, moneyMod, *moneyModAnim);
    }
    // Pending gems bring the counter up by themselves, and it goes away once they are counted in,
    // unless it was asked for.
    const bool gemsShown = showGems || GemsMod != 0;
    if (gemsShown != gemsIcon->ActiveSelf()) {
        SetShown(gemsModText, gemsShown);
        SetShown(gemsIcon, gemsShown);
        SetShown(curGemsText, gemsShown);
        // The gems' label starts its rise as it appears.
        if (gemsShown) gemsModAnim->SetBool("Up", GemsMod != 0);
    }
    curGemsText->text = Texts::Counter(curGems);
    ShowPending(*gemsModText, GemsMod);
}

void GameManager::ShowFloorCounters() {
    SetShown(InvNew, showInvNew);
    const bool counted = !mobsGo.empty() && !BossArena;
    mobCountText->text = counted ? Fill("{0}/{1}", Count(mobsGo), mobsCount) : "";
}

void GameManager::UpdateFrameRate() {
    if (!fpsText || Time::RealDelta() <= 0) return;
    auto& [accum, frames, timeleft] = frameRate_;
    timeleft -= Time::Delta();
    if (Time::Scale() > 0) accum += 1 / Time::RealDelta();
    ++frames;
    if (timeleft > 0) return;

    // This is the mean of the single frames' rates: frames of 0.02 and 0.04 seconds give 50 and
    // 25, so 37.5. `frames` is at least 1 here, as it was just incremented.
    const float fps = accum / static_cast<float>(frames);
    fpsText->text = showFPS ? FixedText(fps, 0) : "";
    fpsText->color = FrameRateColor(fps);
    frameRate_ = {.timeleft = updateInterval};
}

}  // namespace gm
