/*
 * Moves the game from one scene to another behind a black picture. `LoadScene` stores the
 * destination, may swap in a detour, darkens and loads; `LoadScene_Network` does so for a whole
 * room, without detours. On the other side `OnStart` reveals the new scene, while a load that
 * fails reveals the old one. `leaving_` ties the routines together: `Darken` sets it, and
 * `FadeToClear` clears it at its start and gives up when it is set again.
 */
#include "game/core/fading.h"

#include <array>
#include <optional>

#include "engine/core.h"
#include "engine/gui/image.h"
#include "engine/gui/texts.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generate_sync.h"
#include "game/world/world_network_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr char kLoadingScene[] = "_loadingScreen";

// The shares of the remaining way that a frame covers, for a `duration` of 1.
constexpr float kFadeOutStep = 0.1f;
constexpr float kFadeInStep = 0.05f;
constexpr float kHeroPollSeconds = 0.05f;
/// The lobby shows it only in its debug mode, in one language.
constexpr char kLoadingLevelText[] = "Загрузка уровня";

/// By the level of the trader's building, from 0.
constexpr std::array kTraderChances = {0.05f, 0.08f, 0.10f, 0.13f, 0.17f, 0.20f};
constexpr float kAmbushChance = 0.06f;
constexpr float kTreasuryChance = 0.03f;

// The rolls go in turn and the first hit wins: the treasury's is made only after the trader's and
// the ambush's have missed. A way to the menu or the world, or out of a boss arena, has no detour.
std::optional<std::string> RollDetour(const std::string& destination) {
    if (destination == "mainMenu" || destination == "world") return std::nullopt;
    if (!GameManager::Instance || GameManager::Instance->BossArena) return std::nullopt;
    if (Random::Chance("trader", Fading::TraderChance(PrefStore::GetInt(pref::kBldTrader)))) return "_shop";
    if (Random::Chance("ambush", kAmbushChance)) return Random::Value() < 0.5f ? "_ambush" : "_ambush2";
    if (Random::Chance("treasury", kTreasuryChance)) return "_treasury1";
    return std::nullopt;
}

}  // namespace

REGISTER_COMPONENT(Fading, Component)

float Fading::TraderChance(int lvl) {
    // A level outside the table, such as -1 or 6, gets the first chance, 0.05, not the nearest.
    return kTraderChances[HasIndex(kTraderChances, lvl) ? lvl : 0];
}

void Fading::LoadScene(const std::string& sceneName, bool, bool useLoadingScreen, bool useRandomEvents) {
    Instance->StopAllRoutines();
    PrefStore::SetString(pref::kLoc, sceneName);
    if (useRandomEvents) PrefStore::SetString(pref::kPrevLocation, Scene::Name());
    const std::optional<std::string> detour = useRandomEvents ? RollDetour(sceneName) : std::nullopt;
    // On a detour `kPrevLocation` keeps the scene being left, while `kLoc` holds the scene asked
    // for, not the detour.
    if (!detour) PrefStore::DeleteKey(pref::kPrevLocation);
    Instance->Run(Instance->FadeAndLoad(detour.value_or(sceneName), useLoadingScreen));
    PrefStore::ManualySave();
}

void Fading::LoadScene_Network(const std::string& sceneName, bool, bool) {
    Instance->StopAllRoutines();
    PrefStore::SetString(pref::kLoc, sceneName);
    Instance->Run(Instance->FadeAndLoadRoom(sceneName));
    PrefStore::ManualySave();
}

void Fading::FadeMe() {
    if (!Network::SenderIsHost()) return;
    if (WorldNetworkManager::Instance) WorldNetworkManager::Instance->ShowProgressText(kLoadingLevelText);
    Run(FadeToBlack_Simple());
}

void Fading::OnStart() {
    // Another component's start may already have asked for the next scene.
    if (!leaving_) Run(RevealScene());
}

Routine Fading::Darken() {
    leaving_ = true;
    fadeImage->object->SetActive(true);
    fadeImage->blocksPointer = true;
    while (fadeImage->color != Color::kBlack) {
        // The step counts frames, not time, so it goes on while the time scale is 0. At a
        // `duration` of 2.5 each frame covers a quarter of what is left: 0.25, 0.44, then 0.58 of
        // the way.
        fadeImage->color = Lerp(fadeImage->color, Color::kBlack, duration * kFadeOutStep);
        AWAIT(NextFrame());
    }
}

Routine Fading::FadeToBlack_Simple() {
    fadeImage->color = Color::kClear;
    AWAIT(Darken());
}

Routine Fading::FadeToClear() {
    leaving_ = false;
    fadeImage->object->SetActive(true);
    fadeImage->blocksPointer = false;
    fadeImage->color = Color::kBlack;
    while (fadeImage->color != Color::kClear) {
        fadeImage->color = Lerp(fadeImage->color, Color::kClear, duration * kFadeInStep);
        AWAIT(FrameEnd());
        // `FadeMe` starts a fade-out without stopping the routines that run, and both would
        // otherwise pull at the same colour.
        if (leaving_) co_return;
    }
    fadeImage->object->SetActive(false);
}

Routine Fading::FadeAndLoad(std::string sceneName, bool useLoadingScreen) {
    // Time stands still until a `Reveal`, which comes from here if the load fails, or else from
    // the new scene's start.
    Time::SetScale(0);
    AWAIT(Darken());
    if (useLoadingScreen) PrefStore::SetString(pref::kSceneName, sceneName);
    if (!Scene::Load(useLoadingScreen ? kLoadingScene : sceneName)) Reveal();
}

Routine Fading::FadeAndLoadRoom(std::string sceneName) {
    Log::Info("send fade me");
    // Sent before the host's own fade, so that the pictures darken side by side.
    Network::Call(*this, Peers::others, "FadeMe");
    Log::Info("sended!");
    fadeImage->color = Color::kClear;
    Log::Info("wait for fade...");
    AWAIT(Darken());
    Log::Info("try load level!");
    if (!Network::LoadScene(sceneName)) Reveal();
}

Routine Fading::RevealScene() {
    if (Network::IsConnected() && GameManager::Instance) {
        Network::RaiseEvent(ToInt(GV_RaiseEvents::event_playerReady), "");
        fadeImage->object->SetActive(true);
        fadeImage->color = Color::kBlack;
        while (true) {
            Log::Info("loaded players: {}", GenerateSync::playersCount);
            Log::Info("players count: {}", Network::PlayerCount());
            if (GameManager::Instance->Player_Mine()) break;
            // Real seconds, as the fade that led here may have left the time scale at 0.
            AWAIT(RealSeconds(kHeroPollSeconds));
        }
        Log::Info("while ended! players count: {}", Network::PlayerCount());
    }
    Reveal();
}

void Fading::Reveal() {
    Time::SetScale(1);
    Run(FadeToClear());
}

}  // namespace gm
