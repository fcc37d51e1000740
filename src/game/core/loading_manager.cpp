/*
 * Runs the loading screen. OnStart reads the stored scene name, shows a tip and starts the Load
 * routine, while FrameStep fades the tip in and pulses the caption. The bar does not measure the
 * load: it advances by random steps first, and only then does the real load begin.
 */
#include "game/core/loading_manager.h"

#include "engine/core.h"
#include "engine/gui/texts.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr int kMostTipDraws = 40;
constexpr float kTipFadeStep = 0.05f;
constexpr float kPulseSeconds = 0.6f;
constexpr float kFaintestPulse = 0.35f;

/// The bar runs this far before the load begins, and is nearly full after it.
constexpr float kLeadIn = 0.8f;
constexpr float kNearlyDone = 0.95f;
constexpr float kSmallestStep = 0.01f;
constexpr float kLargestStep = 0.05f;
constexpr float kStepSeconds = 0.005f;

// Rises from 0 to length and falls back, over twice the length. With 0.6, times 0.3 and 0.9 both
// give 0.3, time 0.6 gives 0.6 and time 1.2 gives 0 again. With kFaintestPulse added, the alpha
// runs from 0.35 to 0.95.
float PingPong(float time, float length) {
    return length - std::abs(Wrap(time, 2 * length) - length);
}

}  // namespace

REGISTER_COMPONENT(LoadingManager, Component)

void LoadingManager::OnStart() {
    const std::string scene = PrefStore::GetString(pref::kSceneName);
    LoadLevel(scene);
    Log::Info("scene name: {}", scene);
}

void LoadingManager::LoadLevel(const std::string& scene) {
    NextTip();
    Run(Load(scene));
}

void LoadingManager::NextTip() {
    // The limit ends the search once all tips have been shown, or luck keeps drawing old ones; the
    // present tip then stays.
    for (int draw = 0; draw < kMostTipDraws && !TipsArrayString.empty(); ++draw) {
        const int index = Random::Int(0, Count(TipsArrayString));
        if (Contains(oldIndexArray_, index)) continue;
        TipsArrayText->text = Tr(TipsArrayString[index].name);
        TipsArrayText->object->SetActive(true);
        TipsArrayText->color = Color::kClear;
        oldIndexArray_.push_back(index);
        return;
    }
}

// Takes its own copy of the name, because the routine goes on after the caller's string is gone.
Routine LoadingManager::Load(std::string scene) {
    // Steps of 0.01 to 0.05 make about 16 to 80 rounds. They wait in real time, so a clock left at
    // 0 does not hold the bar.
    for (float progress = 0; progress < kLeadIn; progress += Random::Float(kSmallestStep, kLargestStep)) {
        ShowProgress(progress);
        AWAIT(RealSeconds(kStepSeconds));
    }
    if (!BeginLoad(scene)) {
        Log::Error("ERRRORR: there is no scene \"{}\"", scene);
        // With no fall-back either, the player would be left on this screen for good.
        if (!BeginLoad(PrefStore::GetString(pref::kLocationStringBckp))) BeginLoad("mainMenu");
    }
    ShowProgress(Random::Float(kNearlyDone, 1));
}

bool LoadingManager::BeginLoad(const std::string& scene) const {
    // A missing scene gives false before any load is tried, which lets Load move on to the next
    // name.
    return Scene::Exists(scene) && (pause ? Scene::LoadHeld(scene) : Scene::Load(scene));
}

void LoadingManager::ShowProgress(float progress) {
    ProgressBar->fill = progress;
    loadingTextProgress->text = ToText(ToInt(progress * 100)) + "%";
}

void LoadingManager::FrameStep() {
    if (TipsArrayText->color.a < 1)
        TipsArrayText->color = Lerp(TipsArrayText->color, Color::kWhite, kTipFadeStep);
    loadingText->text = Tr("ui_loading") + "...";
    loadingText->color = Color::kWhite.WithAlpha(PingPong(Time::RealNow(), kPulseSeconds) + kFaintestPulse);
}

void LoadingManager::OnQuit() {
    PrefStore::AddInt(pref::kMaxRaids);
    PrefStore::SetInt(pref::kNewItem, 0);
    PrefStore::SetInt(pref::kClearsList, 0);
    // With 4 in kRealDeep the depth is 5, and the record changes only if it was below 5.
    const int depth = PrefStore::GetInt(pref::kRealDeep) + 1;
    if (PrefStore::GetInt(pref::kMaxDeep) < depth) PrefStore::SetInt(pref::kMaxDeep, depth);
    PrefStore::ManualySave();
}

}  // namespace gm
