#pragma once

#include <array>

#include "game/base/quest_manager.h"

namespace gm {

class Image;

/// A row of the journal.
class QuestButton : public Component {
public:
    Ref<Image> Icon;
    Ref<Text> Title, Description;
    /// For daily quests, by kind.
    std::vector<Asset<Picture>> defaultIcons;
    FIELDS(Icon, Title, Description, defaultIcons)
    METHODS(SelectQuestButton)
    REQUIRED(Icon, Title, Description)

    Asset<Quest> quest;

    void SetQuest(Asset<Quest> q);
    void UpdateDescription();
    void SelectQuestButton();

    void OnEnabled() override { UpdateDescription(); }
};

/// The quest journal and the panel of followed quests. It brings the daily quests into the scene's list, so
/// it must sit on an object that is always active.
class QuestManagerUI : public Component {
public:
    Ref<SceneObject> MainQuestsContainer, RadiantQuestsContainer;
    Ref<QuestButton> QuestButton_Template;
    Ref<Text> QuestTitle, QuestGoal, QuestReward, QuestDescription;
    /// One for each slot; its parent is the slot's row.
    std::vector<Ref<Text>> questTexts;
    Ref<SceneObject> FollowButton;
    /// Shown while the journal is empty, and while nothing is followed.
    Ref<SceneObject> noQuestsNote, noneFollowedNote;
    /// Holds the details; hidden while no quest is selected, so that the list has the room.
    Ref<SceneObject> detailsPanel;
    FIELDS(MainQuestsContainer, RadiantQuestsContainer, QuestButton_Template, QuestTitle, QuestGoal,
           QuestReward, QuestDescription, questTexts, FollowButton, noQuestsNote, noneFollowedNote,
           detailsPanel)
    METHODS(ButtonFollowThisQuest)
    REQUIRED(MainQuestsContainer, RadiantQuestsContainer, QuestButton_Template, QuestTitle, QuestGoal,
             QuestReward, QuestDescription, FollowButton)

    /// The followed quests, by slot.
    std::array<Asset<Quest>, 3> questItems;
    Ref<QuestList> QL;
    Asset<Quest> selected;

    void LoadQuestsUI();
    void LoadFollowedQuests();
    /// Shows a quest's details, or with none clears them.
    void SelectQuest(Asset<Quest> q);
    /// Follows the selected quest in the first free slot, or stops following it.
    void ButtonFollowThisQuest();
    bool FollowedContains(const Asset<Quest>& q) const { return SlotOf(q) >= 0; }
    void UpdateFollowedQuests();

    void OnStart() override;

private:
    int SlotOf(const Asset<Quest>& q) const;
    void FillList(Ref<SceneObject> container, const Quests& quests) const;
    void ShowDetails() const;
};

}  // namespace gm
