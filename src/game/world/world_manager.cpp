/*
 * Runs the world map: it fills the entries from stored preferences, lets the player pick one and
 * loads its scene. OnCreated settles which entry is selected and refreshes them all, OnStart links
 * the open ones for up and down and draws the details, and each pick draws them again. The
 * selection lives in locationIndex and is stored when a run starts or the player goes back. The
 * flag leaving_ lets one departure through and turns later presses away. A restarted run skips the
 * setup and goes on to its scene.
 */
#include "game/world/world_manager.h"

#include "engine/audio/sound.h"
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/picture.h"
#include "game/core/fading.h"
#include "game/core/help.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/core/temp_saving_manager.h"
#include "game/mobs/boss_ai.h"
#include "game/ui/key_binding.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/world/tutorial_manager.h"
#include "game/world/world_map_tabs.h"
#include "game/world/world_network_manager.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

/// The floor that the last run was begun on; 0 for the first.
constexpr char kChosenFloor[] = "oldCurDeep";
constexpr char kFirstFloorScene[] = "floor_catacombs";
constexpr Color kEntryTint{0.8f, 0.8f, 0.8f, 0.8f};
constexpr float kMapHeight = 10;
constexpr float kScrollRate = 5;
constexpr float kScrollTolerance = 0.002f;
/// Of a place's name, in shares of its opacity a second.
constexpr float kNameFadeRate = 8;
/// Of a name's font size.
constexpr float kNameLineRoom = 0.2f;

bool UsesGamepad() {
    return PrefStore::GetInt(pref::kInput) == ToInt(GameManager::InputTypes::GAMEPAD);
}

bool WasBackAsked() {
    return Input::WasPressed(Key::escape) || (UsesGamepad() && KeyBinding::GetButtonUp_B(true));
}

bool KnowsOnlyCatacombs() {
    // The stairs unlock catacombsBoss on the way into the arena, so reaching the boss is enough to
    // make this false.
    return PrefStore::GetInt("catacombsBoss") == 0 && PrefStore::GetInt("cryptEndless") == 0;
}

}  // namespace

REGISTER_COMPONENT(LocationsClass, Component)
REGISTER_COMPONENT(WorldManager, Component)

std::string LocationsClass::Name() const {
    return Tr("locations_" + EnumName(location));
}

std::string LocationsClass::Description() const {
    return Tr("locations_dsc_" + EnumName(location));
}

std::string LocationsClass::Price() const {
    if (Endless) return Tr("ui_Endless");
    return BossArena ? "" : Tr("ui_justDungeon");
}

bool LocationsClass::Opened() const {
    // A plain entry opens through the preference named after its location, an endless one through
    // a record above 0. The stairs write a 1 to either kind to open it.
    return (Endless ? Record() : PrefStore::GetInt(EnumName(location))) > 0;
}

int LocationsClass::Record() const {
    return PrefStore::GetInt(EnumName(location) + "Endless");
}

int LocationsClass::BossLevel() const {
    // The stored number is one ahead of the level: 3 means level 2, and both 0 and 1 give 0.
    return BossArena ? std::max(PrefStore::GetInt(bossCustomString) - 1, 0) : 0;
}

void LocationsClass::Init() {
    object->SetActive(Opened());
    iconImage->image = icon;
    iconImage->color = kEntryTint;
    nameText->text = Name();
    // An arena's level is shown from 2 up. A stored 2 is level 1, which leaves the text empty and
    // so hides the badge around it.
    myText->text = Endless ? ToText(Record()) : BossLevel() > 1 ? ToText(BossLevel()) : "";
    myText->object->Parent()->SetActive(!myText->text.empty());
}

void LocationsClass::LateStep() {
    // A name that the edge of the map would cut in part fades out instead.
    const Ref<Opacity> fade = nameText->Get<Opacity>();
    const Ref<Mask> view = object->GetInParents<Mask>();
    if (!fade || !view) return;
    const Bounds seen = UiRect::Of(*view->object).ScreenBounds();
    // The lines' box holds room above and below the letters, which the edge may cut.
    const Vec2 room(0, nameText->fontSize * kNameLineRoom);
    // At font size 20 this takes 4 units off the top and 4 off the bottom.
    const Bounds block{nameText->BlockBounds().min + room, nameText->BlockBounds().max - room};
    const Pose& pose = nameText->object->WorldPose();
    const bool whole = seen.Contains(pose.ToWorld(block.min)) && seen.Contains(pose.ToWorld(block.max));
    // A full fade takes 1 / 8 = 0.125 seconds of real time.
    fade->alpha = MoveTowards(fade->alpha, whole ? 1.f : 0.f, kNameFadeRate * Time::RealDelta());
}

void WorldManager::OnCreated() {
    // An index outside the list moves to the nearest end: with 8 entries, 12 becomes 7 and -1
    // becomes 0. The list must not be empty, here or in UpdateWorld.
    locationIndex = Clamp(PrefStore::GetInt(pref::kCurLocation), 0, Count(locationsList) - 1);
    SettingsManager::UpdateCurrentLocalization();
    TempSavingManager::ClearMarks();
    restarting_ = PrefStore::GetInt(pref::kReloadDung) == 1;
    // Leaving now keeps the chosen floor from being reset below, as RestartRun still has to read
    // it.
    if (restarting_) return;

    // A room's host, or a profile that was since replaced, may have chosen a place that is closed here.
    if (!Selected().Opened()) locationIndex = 0;
    // Each ordinary visit starts from a clean choice; ButtonStartDeep and ButContinue set these
    // two again for the run that is picked.
    PrefStore::SetInt(kChosenFloor, 0);
    PrefStore::SetInt(pref::kEndless, 0);
    if (skipIfCatacombsOnly && KnowsOnlyCatacombs()) {
        PrefStore::SetString(pref::kLocationStringBckp, kFirstFloorScene);
        Scene::Load(kFirstFloorScene);
    }
    UpdateWorld();
    TutButton->SetActive(false);
    TutorialWarning->SetActive(false);
}

void WorldManager::OnStart() {
    if (restarting_) return RestartRun();
    LinkEntries();
    DrawDetails();
}

void WorldManager::RestartRun() {
    PrefStore::SetInt(pref::kCurDeep, 1);
    PrefStore::SetInt(pref::kNewDungeon, 0);
    if (Selected().Endless) PrefStore::SetInt(pref::kEndless, 1);
    // With 7 stored, ButtonStartDeep replaces the depth of 1 set above with 7 and leaves through
    // the usual fade. With 0 stored, the depth stays 1 and the scene is loaded directly.
    if (const int floor = PrefStore::GetInt(kChosenFloor); floor > 0) {
        ButtonStartDeep(floor);
    } else {
        Scene::Load(Selected().SceneName());
    }
}

void WorldManager::UpdateWorld() {
    for (const Ref<LocationsClass>& entry : locationsList) entry->Init();
    // The last entry is a secret, and counts on neither side.
    const auto open = std::count_if(locationsList.begin(), locationsList.end() - 1,
                                    [](const Ref<LocationsClass>& entry) { return entry->Opened(); });
    locationsCounter->text =
        fmt::format("{} {} {} {}", Tr("ui_locationsAll"), open, Tr("_outOf"), Count(locationsList) - 1);
    maxCoins->text = Texts::Counter(PrefStore::GetInt(pref::kMoney));
    maxGems->text = Texts::Counter(PrefStore::GetInt(pref::kGems));
}

/// Up and down visit every open entry, which the search for the nearest control would not.
void WorldManager::LinkEntries() {
    std::vector<Ref<Button>> open;
    for (const Ref<LocationsClass>& entry : locationsList) {
        if (entry->Opened()) open.push_back(entry->Get<Button>());
    }
    // Sorted by rising y, so the next button in the vector is the one above; buttons at the same
    // height keep their order in the list.
    std::ranges::stable_sort(open, {},
                             [](const Ref<Button>& button) { return button->Get<UiRect>()->pos.y; });
    // Links neighbours both ways. The lowest entry gets no new link down and the highest none up,
    // and with fewer than two open entries nothing is linked.
    for (int i = 1; i < Count(open); ++i) {
        open[i]->down = open[i - 1];
        open[i - 1]->up = open[i];
    }
}

void WorldManager::DrawDetails() {
    const LocationsClass& entry = Selected();
    Icon->image = Icon2->image = entry.icon;
    locationTitle->text = entry.Name() + BossAI::LvlStr(entry.BossLevel());
    locationDesc->text = entry.Description();
    locationPrice->text = entry.Price();
    locationTitle2->text = fmt::format("{}\n({}: {})", entry.Name(), Tr("ui_floorsCleaned"), entry.Record());
    but_rating->SetActive(entry.Endless);
    for (const Ref<LocationsClass>& other : locationsList) other->selectedMark->SetActive(other == &entry);
    // Has to follow every change of selection, so that going left from the start button returns to
    // the chosen entry.
    ButtonNext->left = entry.Get<Button>();
    Interface::SetFocus(entry.object);
}

void WorldManager::ButtonLocation(int index) {
    // An index outside the list must not reach Selected, whose at() would throw.
    if (leaving_ || !HasIndex(locationsList, index)) return;
    locationIndex = index;
    DrawDetails();
    const Ref<WorldMap_Tabs> tabs = Scene::Find<WorldMap_Tabs>();
    tabs->SelectTab(ToInt(tabs->_tab));
    SFXController::PlaySFX(ClickSFX);
}

void WorldManager::ButtonStartDeep(int floor) {
    // ButContinue checks this too, but only after the floor is stored; without this line a late
    // press would change the depth of a run that is already loading.
    if (leaving_) return;
    PrefStore::SetInt(kChosenFloor, floor);
    PrefStore::SetInt(pref::kCurDeep, floor);
    ButContinue();
}

void WorldManager::ButContinue() {
    // The first call sets the flag and goes on, and a second press ends here.
    if (std::exchange(leaving_, true)) return;
    if (Selected().Endless) PrefStore::SetInt(pref::kEndless, 1);
    PrefStore::SetInt(pref::kCurLocation, locationIndex);
    PrefStore::SetString(pref::kLocationStringBckp, Selected().SceneName());
    ButtonNext->interactable = false;
    Fading::LoadScene(Selected().SceneName(), false, true, true);
    SFXController::PlaySFX(ClickSFX);
}

void WorldManager::ButBack() {
    if (std::exchange(leaving_, true)) return;
    // Stored on the way back as well, so that the next visit can open on the same entry.
    PrefStore::SetInt(pref::kCurLocation, locationIndex);
    ButtonBack->interactable = false;
    Fading::LoadScene("characters", false, false, true);
    SFXController::PlaySFX(ClickSFX);
}

void WorldManager::ButtonStartTutorial() {
    if (std::exchange(leaving_, true)) return;
    PrefStore::SetInt(pref::kEndless, 0);
    Fading::LoadScene("_tutorial_light", false, true, true);
}

void WorldManager::ShowLocationRating() {
    if (!Selected().Endless) return;
    // The id is copied into the callback because signing in may finish after the selection has
    // changed.
    const auto show = [id = "endless_" + EnumName(Selected().location)](bool signedIn) {
        if (signedIn) GamesService::ShowLeaderboard(id);
    };
    if (GamesService::IsSignedIn()) {
        show(true);
    } else {
        GamesService::SignIn(show);
    }
}

void WorldManager::GamepadSelectLocation(float yPos) {
    // Ends a glide still under way, which would otherwise pull the scrollbar towards its own
    // target at the same time.
    StopAllRoutines();
    // A height of 5 becomes 0.5, and anything above 10 is held at 1.
    Run(ScrollTo(Clamp01(yPos / kMapHeight)));
}

Routine WorldManager::ScrollTo(float target) {
    float value = VerticalMap->GetValue();
    while (std::abs(value - target) > kScrollTolerance) {
        AWAIT(FrameEnd());
        // Each frame covers a share of the distance that is left, 10% for a frame of 0.02 seconds.
        // The steps keep shrinking, so the loop stops within a tolerance instead of waiting for an
        // exact match.
        value = Lerp(value, target, Time::RealDelta() * kScrollRate);
        VerticalMap->SetValue(value);
    }
}

bool WorldManager::IsCovered() const {
    return WorldNetworkManager::IsOpen() || Help::IsOpen() || IsShown(leadsGO) || IsShown(TutorialWarning) ||
           TutorialManager::IsOpen();
}

void WorldManager::FrameStep() {
    // Back closes one thing at a time: the help first, then the tutorial warning. The map itself
    // is left only when nothing covers it, so with the lobby or the leads panel open the press
    // does nothing here.
    if (WasBackAsked()) {
        if (Help::IsOpen()) return Help::Instance->HelpClose();
        if (IsShown(TutorialWarning)) return ButtonSkipTutorial();
        if (!IsCovered()) ButBack();
    } else if (UsesGamepad() && KeyBinding::GetButtonDown(AllButtons::Pause, true) && !IsCovered()) {
        ButtonNext->Click();
    }
}

}  // namespace gm
