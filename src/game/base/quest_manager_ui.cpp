/*
 * Draws the quest journal, its details panel and the three slots of followed quests. OnStart fills
 * the lists, restores the followed quests from their preference keys and clears the selection. A
 * journal row hands its quest to SelectQuest, and ButtonFollowThisQuest then puts that quest into
 * a slot or takes it out, in memory and in the preferences alike. Both end in
 * UpdateFollowedQuests, which redraws the slots and the details, so the follow button's caption
 * stays in step with the slots.
 */
#include "game/base/quest_manager_ui.h"

#include "engine/base/calendar.h"
#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/base/camp_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

constexpr int kHoursInDay = 24;

std::string Caption(std::string_view key) {
    return "<color=#FFB900FF>" + Tr(key) + "</color>";
}

std::string Remark(const Quest& quest) {
    if (!quest.daily) return fmt::format("{} (Quest)", LastSegment(quest.Key()));
    // At 21:40 this shows 3, since minutes are not counted.
    return fmt::format("{} {} {})", Tr("quest_DAILY"), kHoursInDay - Calendar::Now().hour, Tr("ui_hours"));
}

}  // namespace

REGISTER_COMPONENT(QuestButton, Component)
REGISTER_COMPONENT(QuestManagerUI, Component)

void QuestButton::SetQuest(Asset<Quest> q) {
    quest = std::move(q);
    UpdateDescription();
}

void QuestButton::UpdateDescription() {
    // OnEnabled also calls this, possibly before SetQuest has given the row its quest.
    if (!quest) return;
    quest->InitBaseDescr();
    Icon->image = quest->daily ? defaultIcons.at(static_cast<int>(quest->QType)) : quest->icon;
    Title->text = quest->daily ? quest->KindTitle() : "NO TRANSLATE";
    Description->text = quest->IsReady() ? Tr("questDONE") : quest->DescriptionID();
}

void QuestButton::SelectQuestButton() {
    Scene::Find<QuestManagerUI>()->SelectQuest(quest);
}

void QuestManagerUI::OnStart() {
    QL = Scene::Find<QuestList>();
    // Must come before LoadFollowedQuests, which searches the scene's lists: until the daily
    // quests are loaded into them, a followed daily quest would not be found.
    LoadQuestsUI();
    LoadFollowedQuests();
    SelectQuest(nullptr);
}

void QuestManagerUI::LoadQuestsUI() {
    QL->LoadRadiantQuests();
    FillList(MainQuestsContainer, QL->questsMain);
    FillList(RadiantQuestsContainer, QL->questsRadiant);
    SetShown(noQuestsNote, QL->questsMain.empty() && QL->questsRadiant.empty());
}

void QuestManagerUI::FillList(Ref<SceneObject> container, const Quests& quests) const {
    // Old rows go first, so that filling the list again does not show its quests twice.
    container->DestroyChildren();
    for (const Asset<Quest>& quest : quests)
        Scene::CreateUnder(QuestButton_Template, container)->SetQuest(quest);
}

void QuestManagerUI::LoadFollowedQuests() {
    std::vector<std::string> followed;
    for (const char* key : pref::kQuestInList) followed.push_back(PrefStore::GetString(key));
    for (const Quests* list : {&QL->questsMain, &QL->questsRadiant}) {
        for (const Asset<Quest>& quest : *list) {
            const int slot = IndexOf(followed, quest->questID);
            // An unused slot stores an empty string, which would match a quest without an id;
            // hence the second test.
            if (slot >= 0 && !quest->questID.empty()) questItems[slot] = quest;
        }
    }
}

void QuestManagerUI::SelectQuest(Asset<Quest> q) {
    selected = q;
    SetShown(detailsPanel, bool(q));
    SetShown(FollowButton, bool(q));
    UpdateFollowedQuests();
}

void QuestManagerUI::ShowDetails() const {
    // With nothing selected the texts are emptied and the follow button is left alone, since
    // SelectQuest has hidden it.
    if (!selected) {
        for (const Ref<Text>& label : {QuestTitle, QuestGoal, QuestReward, QuestDescription})
            label->text.clear();
        return;
    }
    QuestTitle->text = selected->KindTitle();
    QuestGoal->text = Caption("quest_GOAL") + selected->DescriptionID();
    QuestReward->text = fmt::format("{} +{} {}", Caption("quest_REWARD"), selected->rewardValue,
                                    Tr("ui_" + selected->rewardStr));
    QuestDescription->text = Caption("quest_DESCRIPTION") + Remark(*selected);
    FollowButton->GetInChildren<Text>(Search::All)->text =
        Tr(FollowedContains(selected) ? "questFollowOFF" : "questFollowON");
}

// Compares ids rather than objects, because a quest rebuilt from its keys is a different object
// with the same id. Without a quest the loop does not run and the result is -1.
int QuestManagerUI::SlotOf(const Asset<Quest>& q) const {
    for (int slot = 0; q && slot < Count(questItems); ++slot) {
        if (questItems[slot] && questItems[slot]->questID == q->questID) return slot;
    }
    return -1;
}

void QuestManagerUI::ButtonFollowThisQuest() {
    if (!selected) return;
    Log::Info("Follow quest {}", selected->questID);
    // Settled before the loop, so that an empty slot ahead of the quest's own is passed over. With
    // the quest in slot 2 and slot 0 empty, the click frees slot 2 instead of filling slot 0 with
    // the same quest.
    const bool followed = FollowedContains(selected);
    for (int slot = 0; slot < Count(questItems); ++slot) {
        Log::Info("Followed slot {}: {}", slot, questItems[slot] ? questItems[slot]->questID : "");
        // Leaves the loop after the first free slot, or the quest would fill the others too. With
        // three other quests followed neither branch applies, and nothing changes.
        if (!questItems[slot] && !followed) {
            questItems[slot] = selected;
            PrefStore::SetString(pref::kQuestInList[slot], selected->questID);
            break;
        }
        if (SlotOf(selected) == slot) {
            questItems[slot] = {};
            PrefStore::SetString(pref::kQuestInList[slot], "");
            break;
        }
    }
    UpdateFollowedQuests();
}

void QuestManagerUI::UpdateFollowedQuests() {
    for (int slot = 0; slot < Count(questTexts); ++slot) {
        const Ref<SceneObject> row = questTexts[slot]->object->Parent();
        // There may be fewer texts than slots but not more, as `at` throws beyond the third.
        const Asset<Quest>& quest = questItems.at(slot);
        row->SetActive(bool(quest));
        if (quest) quest->ShowIn(*row, *questTexts[slot]);
    }
    SetShown(noneFollowedNote, std::ranges::none_of(questItems, &Asset<Quest>::operator bool));
    ShowDetails();
}

}  // namespace gm
