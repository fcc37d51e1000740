/*
 * Draws one building on the camp's plan and keeps its level, prices, texts and achievements. SetUp
 * must run once, before any drawing: it fills the price list, reads the stored level and moves
 * pictures and lanes to shared layers. LoadBuilding then redraws what follows from lvl, the
 * parent's level and the player's gold, so it has to be called again when one of these changes.
 * Payment is not taken here; UpBuilding only raises, redraws and stores the level.
 */
#include "game/base/building.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/picture.h"
#include "game/base/base_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

constexpr int kMaxCharacterLevel = 25;

constexpr float kPlotSize = 128;
constexpr float kUpgradablePlotSize = 135;
constexpr Color kLockedPlot{0.2f, 0.2f, 0.2f, 0.5f};
constexpr Color kAvailablePlot{0.4f, 0.4f, 0.4f, 0.8f};
constexpr Color kCorridor{0.6f, 0.6f, 0.6f};
/// By whether it is built, then by whether the next level is affordable.
constexpr Color kIconColors[2][2] = {{{0.4f, 0.4f, 0.4f, 0.8f}, {0.55f, 0.55f, 0.55f}},
                                     {{0.65f, 0.65f, 0.65f, 0.85f}, {0.9f, 0.9f, 0.9f}}};

constexpr float kPulseScale = 1.3f;
constexpr float kPulseTolerance = 0.1f;
constexpr float kIconPulseSpeed = 7.5f;
constexpr float kLevelPulseSpeed = 6.3f;

struct LevelAchievement {
    const char* building;
    int level;
    const char* id;
};
constexpr LevelAchievement kAchievements[] = {{"war", kMaxCharacterLevel, "achievement_legendary_warrior"},
                                              {"arch", kMaxCharacterLevel, "achievement_elite_archer"},
                                              {"wzrd", kMaxCharacterLevel, "achievement_archmage"},
                                              {"boat", 4, "achievement_big_pockets"}};

/// Moves a centred part of a building to a layer of the plan, where it keeps its place.
void MoveToLayer(SceneObject& part, SceneObject& building, Ref<SceneObject> layer) {
    // The new parent takes the local position unchanged, so the building's own is added: a part at
    // (0, 10) of a building at (300, 200) moves to (300, 210). A second call would add it twice.
    UiRect::Of(part).pos += UiRect::Of(building).pos;
    part.SetParent(layer, false);
}

}  // namespace

REGISTER_COMPONENT(Building, Component)

void Building::SetUp() {
    if (updType == UpdTypes::automatic) {
        levels.clear();
        // The defaults give 500, 800, 1100 and so on, up to 30200 for level 100. MaxLevel counts
        // this list, so it must be filled before the stored level is read.
        for (int i = 0; i < maxAutoLvl; ++i) levels.push_back(autoLvl_defPrice + i * autoLvl_priceStep);
    }
    LoadBuildingPrefs();

    colorMod = Scene::CreateUnder(colorModTemplate, object);
    for (const Ref<SceneObject>& part : {colorMod->object, iconImage->object, txt->object}) {
        MoveToLayer(*part, *object, iconsContainer);
    }
    // Puts the glow behind the pictures that share its layer.
    colorMod->object->SetSiblingIndex(0);
    for (const Ref<SceneObject>& lane : corridor) {
        MoveToLayer(*lane, *object, corridorsContainer);
        lane->Get<Image>()->color = kCorridor;
    }
}

int Building::MaxLevel() const {
    return updType == UpdTypes::character ? kMaxCharacterLevel : Count(levels);
}

void Building::LoadBuildingPrefs() {
    lvl = Clamp(PrefStore::GetInt(Key()), 0, MaxLevel());
}

void Building::SaveBuildingPrefs() const {
    PrefStore::SetInt(Key(), lvl);
}

void Building::UpBuilding() {
    ++lvl;
    // LoadBuilding clamps lvl, so saving after it keeps a level past the maximum out of the
    // preferences.
    LoadBuilding();
    SaveBuildingPrefs();
}

bool Building::IsAffordable() const {
    // IsComplete goes first because Price has no entry past the last level and would throw.
    return IsComplete() || PrefStore::GetInt(pref::kMoney) >= Price();
}

std::string Building::Title() const {
    if (lvl == 0 || IsComplete()) return Tr(Key());
    // The level and its word wrap as one, never inside the brackets.
    return fmt::format("{} ({}\u00a0{})", Tr(Key()), lvl, Tr("main_lvl_short"));
}

std::string Building::Description() const {
    return Tr("bld_dsc_" + nameID);
}

std::string Building::Benefit(int level) const {
    const std::string stem = "bld_dsc_" + nameID;
    if (updType == UpdTypes::automatic)
        return "+" + ToText(autoLvl_lvlBonusStep * level) + Tr(stem + "_value");
    if (updType == UpdTypes::character && level > 2) return Tr("bld_dsc_char") + " " + ToText(level);
    // These texts are numbered from 0, so level 2 uses the key ending in 1. Character buildings
    // come here for levels 1 and 2 only.
    return Tr(stem + ToText(level - 1));
}

std::string Building::UpgradeText() const {
    if (IsComplete()) return Benefit(lvl) + "\n\n" + Tr("ui_skills_max");
    const std::string next = (updType == UpdTypes::automatic ? " " : "") + Benefit(lvl + 1);
    return lvl == 0 ? next : Tr("ui_nextUpd") + ": " + next;
}

void Building::LoadBuilding() {
    lvl = Clamp(lvl, 0, MaxLevel());
    txt->text = lvl > 0 ? ToText(lvl) : "";
    for (const Ref<SceneObject>& lane : corridor) lane->SetActive(lvl > 0);
    DrawPlot();
    CreateChildImage();
    ReportAchievements();
}

void Building::DrawPlot() const {
    const BaseManager& camp = *BaseManager::Instance;
    const bool upgradable = lvl > 0 && !IsComplete() && IsAffordable();
    const Ref<Image> plot = Get<Image>();
    plot->image = lvl == 0     ? camp.butImageClosed
                  : upgradable ? camp.butImageOpened_CanBuild
                               : camp.butImageOpened;
    plot->color = lvl > 0 ? defColor : IsLocked() ? kLockedPlot : kAvailablePlot;
    plot->Rect().size = Vec2(upgradable ? kUpgradablePlotSize : kPlotSize);
    Get<Button>()->interactable = !IsLocked();
}

void Building::CreateChildImage() const {
    const bool affordable = !IsLocked() && IsAffordable();
    iconImage->image = icon;
    iconImage->grey = lvl == 0;
    iconImage->color = IsLocked() ? Color::kClear : kIconColors[lvl > 0][affordable];
    // Completeness is tested first, since IsAffordable is also true for a finished building.
    colorMod->color = IsComplete() ? fullUpgradeColor : affordable ? canUpgradeColor : Color::kClear;
}

void Building::ReportAchievements() const {
    for (const auto& [building, level, id] : kAchievements) {
        // The level must match exactly: a boat counts at 4, not at 5. The check runs on every
        // redraw, so a level already reached is reported again.
        if (nameID == building && lvl == level) GamesService::UnlockOnce(id, id);
    }
}

void Building::SizeOfIcon() {
    // Stops a pulse still running, which would otherwise keep setting the same scales.
    StopAllRoutines();
    Run(Pulse(iconImage->object, kIconPulseSpeed));
    Run(Pulse(txt->object, kLevelPulseSpeed));
}

Routine Building::Pulse(Ref<SceneObject> target, float speed) {
    float scale = defScale;
    for (int leg = 0; leg < 2; ++leg) {
        const bool growing = leg == 0;
        const float aim = growing ? defScale * kPulseScale : defScale;
        // The steps shrink with the distance, so each leg ends within 0.1 of its aim instead of
        // waiting to meet it. With defScale 1 it grows to about 1.2, falls to about 1.1 and is
        // then set to 1. A defScale of 0.3 aims at 0.39 and shows no pulse.
        while (std::abs(scale - aim) > kPulseTolerance) {
            target->SetLocalScale(Vec2(scale));
            scale = Lerp(scale, aim, Time::RealDelta() * (growing ? speed + 2 : speed));
            AWAIT(FrameEnd());
        }
    }
    target->SetLocalScale(Vec2(defScale));
}

void Building::Select() {
    // The camp addresses buildings by their place in buildingsDB, so this one has to be in that
    // list.
    BaseManager::Instance->ButtBuilding(IndexOf(BaseManager::Instance->buildingsDB, this));
}

void Building::OnFocusGained() {
    BaseManager& camp = *BaseManager::Instance;
    // A press gives the focus too, but scrolling would pull the button from under the pointer.
    const bool byPointer =
        Input::LastDevice() == DeviceKind::mouse || Input::LastDevice() == DeviceKind::touch;
    if (camp.initialized && !byPointer && camp.temp != this) {
        camp.ButtBuildingAnimation(IndexOf(camp.buildingsDB, this));
    }
}

}  // namespace gm
