/*
 * Keeps the tabs of the map's details panel in step with the selected location and fills the list
 * of quests. SelectTab stores a valid _tab, then UpdateScreen derives buttons, screens and floor
 * starts from it and from the location selected in WM. The quest rows are independent of the tabs
 * and are rebuilt whenever Initialize runs.
 */
#include "game/world/world_map_tabs.h"

#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/base/quest_manager.h"
#include "game/ui/key_binding.h"
#include "game/ui/sfx_controller.h"
#include "game/world/world_manager.h"

namespace gm {

REGISTER_COMPONENT(WorldMap_Tabs, Component)
REGISTER_COMPONENT(WorldMap_QuestItem, Component)
REGISTER_COMPONENT(WorldMap_QuestList, Component)

void WorldMap_Tabs::SelectTab(int i) {
    // Relies on endless being the last enumerator. Without an endless mode, 2 exceeds quests (1)
    // and gives location; with one, 3 does the same, so the key in FrameStep cycles through the
    // tabs.
    const tabs last = WM->Selected().Endless ? tabs::endless : tabs::quests;
    _tab = i >= 0 && i <= ToInt(last) ? static_cast<tabs>(i) : tabs::location;
    UpdateScreen();
    SFXController::PlaySFX(SFX_click);
}

void WorldMap_Tabs::UpdateScreen() {
    buttons.at(ToInt(tabs::endless))->object->SetActive(WM->Selected().Endless);
    but_next->interactable = _tab != tabs::endless;
    // On the endless tab but_next is not interactable, so the right link of each location leads to
    // but5 instead.
    for (const Ref<LocationsClass>& entry : WM->locationsList)
        entry->Get<Button>()->right = _tab == tabs::endless ? but5 : but_next;
    for (int i = 0; i < Count(buttons); ++i) {
        const bool current = i == ToInt(_tab);
        buttons[i]->object->Child("Open")->SetActive(current);
        buttons[i]->label->color = current ? text_pressed : text_normal;
    }
    LocationScreen->SetActive(_tab == tabs::location);
    QuestsScreen->SetActive(_tab == tabs::quests);
    EndlessDescription->SetActive(_tab == tabs::endless);
    UpdateFloors();
}

void WorldMap_Tabs::UpdateFloors() {
    const std::pair<Ref<Button>, int> starts[] = {{but5, 5}, {but10, 10}, {but25, 25}, {but50, 50}};
    for (const auto& [button, floor] : starts) {
        // A record of 12 enables the starts at 5 and 10, but not those at 25 and 50.
        button->interactable = WM->Selected().Record() >= floor;
        button->label->text = Tr("floorStart_" + ToText(floor));
        button->label->color = button->interactable ? text_pressed : text_normal;
    }
}

void WorldMap_Tabs::FrameStep() {
    if (KeyBinding::GetButtonDown(AllButtons::Attack_Spec) && !WM->IsCovered()) SelectTab(ToInt(_tab) + 1);
}

void WorldMap_QuestItem::Set(const Quest& quest) {
    icon->image = defaultIcons.at(ToInt(quest.QType));
    title->text = quest.KindTitle();
    description->text = quest.DescriptionID();
    reward->text = "+" + ToText(quest.rewardValue);
}

void WorldMap_QuestList::Initialize() {
    Quests quests = QuestManager::GetRadiantQuestsList();
    // Filtering comes first, so that noQuests also appears when quests exist but all are ready.
    std::erase_if(quests, [](const Asset<Quest>& quest) { return quest->IsReady(); });
    QuestList_Parent->DestroyChildren();
    for (const Asset<Quest>& quest : quests) Scene::CreateUnder(rowTemplate, QuestList_Parent)->Set(*quest);
    noQuests->SetActive(quests.empty());
}

}  // namespace gm
