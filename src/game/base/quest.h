#pragma once

#include <string>

#include "engine/core.h"

namespace gm {

class Picture;
class Text;

/// The number is part of a daily quest's id.
enum class QuestTypes { KILLING_MONSTERS, KILLING_MONSTERS_CLASS, FIND_ITEM, MOVE_TO_FLOOR, TELL_WITH_NPC };

/// A target inside runs. Its state lives in preference keys named after its id, so the object is disposable.
class Quest : public Definition {
public:
    /// A daily quest's is the number of its kind, "~" and its condition. As a key it holds the target.
    std::string questID;
    Asset<Picture> icon;
    QuestTypes QType = QuestTypes::KILLING_MONSTERS;
    /// What a report must name: a creature, a class of monsters, an item or a location.
    std::string conditionString;
    int conditionValue = 0;
    bool daily = false;
    bool instantReward = false;
    /// The preference key of the reward's currency.
    std::string rewardStr;
    int rewardValue = 0;
    FIELDS(questID, icon, QType, conditionString, conditionValue, daily, instantReward, rewardStr,
           rewardValue)

    /// A row that mirrors the quest's text.
    Ref<SceneObject> followedListItem;
    std::string baseDescr;

    static std::string DailyId(QuestTypes type, const std::string& condition);
    /// The daily quest of that id, as its keys describe it.
    static Asset<Quest> LoadDaily(const std::string& id);
    /// Writes the target and the reward of a daily quest.
    void StoreDaily() const;

    int CurrentValue() const;
    bool IsReady() const { return CurrentValue() >= conditionValue; }
    void SetValue(int value);
    void PlusOne() { SetValue(CurrentValue() + 1); }
    /// Pays a ready quest that has an `instantReward`.
    void CheckQuest() const;
    /// Only logs: a quest's keys stay, so that it is not generated again.
    void DeleteQuest() const;

    void InitBaseDescr();
    /// The sentence and, for quests that count, the progress.
    std::string DescriptionID() const;
    std::string KindTitle() const;
    /// Fills a row, whose done mark is the first child of its first child.
    void ShowIn(SceneObject& row, Text& label) const;
    void UpdateFollowed() const;
};

}  // namespace gm
