#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/base/quest.h"
#include "game/core/shared_enums.h"
#include "game/mobs/mob.h"

namespace gm {

class Character;
class Item;
class QuestManagerUI;
class Sound;

using Quests = std::vector<Asset<Quest>>;

/// The quests that a scene's reports can reach.
class QuestList : public Component {
public:
    /// Main quests taken, and the catalogue that they are taken from.
    Quests questsMain, questsMainList;
    Asset<Sound> GetMainQuest, GetRadiantQuest;
    FIELDS(questsMain, questsMainList, GetMainQuest, GetRadiantQuest)

    Quests questsRadiant;

    /// Takes a quest and announces it, unless it was taken before.
    void AddQuest(Asset<Quest> q);
    /// Adds those of today's daily quests that it lacks.
    void LoadRadiantQuests();
    /// Appends the main quests that were taken, each with its stored target.
    void CheckQuests(Quests& main) const;
    /// The quests whose key "ID_inList" names one of three slots, from 1.
    static std::array<Asset<Quest>, 3> CheckQuestsList(const Quests& main, const Quests& radiant);

    void OnCreated() override;
};

/// Advances the scene's quests, and generates the daily ones.
class QuestManager : public Component {
public:
    static inline Ref<QuestManagerUI> QUI;

    // What daily quests can ask for. A used id is avoided for good, so the lists should be long.
    std::vector<Ref<Mob>> mobsNames;
    std::vector<Mob::MobClassess> mobClasses;
    std::vector<Ref<Item>> itemsArray;
    std::vector<Locations> locationsArray;
    /// The chance that a kill quest names one monster rather than a class.
    float mobsName_mobClassesCHANCE = 0.5f;

    // The counts that targets are drawn from, from the easiest prey, item or place to the hardest.
    std::vector<int> countsEnumKills1{3, 5, 5, 5, 5, 7, 7, 7, 7, 8, 8, 8, 10, 10, 12, 12, 12, 15, 15, 20};
    std::vector<int> countsEnumKills2{2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 8, 8, 10, 12};
    std::vector<int> countsEnumKills3{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5};
    std::vector<int> countsEnumItems1{3, 3, 4, 4, 5, 5, 5, 5};
    std::vector<int> countsEnumItems2{2, 2, 3, 3, 3, 3, 4, 4, 4};
    std::vector<int> countsEnumItems3{1, 1, 1, 2, 2, 2, 2, 2, 3, 3};
    std::vector<int> countsEnumFloor1{4, 4, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 8, 8, 10, 12};
    std::vector<int> countsEnumFloor2{3, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6, 7, 8};
    std::vector<int> countsEnumFloor3{3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6};

    Asset<Sound> QuestDoneSound;
    FIELDS(mobsNames, mobClasses, itemsArray, locationsArray, mobsName_mobClassesCHANCE, countsEnumKills1,
           countsEnumKills2, countsEnumKills3, countsEnumItems1, countsEnumItems2, countsEnumItems3,
           countsEnumFloor1, countsEnumFloor2, countsEnumFloor3, QuestDoneSound)
    METHODS(SendMainQuest)

    Ref<QuestList> QL;

    /// Reports to every matching quest. A `valueINT` of 0 adds one to its progress; any other sets it.
    void SendCondition(QuestTypes type, const std::string& value, int valueINT = 0);
    /// Takes that quest of the list's catalogue.
    void SendMainQuest(int index);

    /// Today's unclaimed daily quests, rebuilt from their keys.
    static Quests GetRadiantQuestsList();
    /// A new daily quest, with its keys written. It grows with `day`, the completed days before this one.
    Asset<Quest> GenerateQuest(int day) const;
    /// The gems for a target before it is clamped.
    static int RewardFor(int rawTarget, int rewardFactor);

    void OnCreated() override;

private:
    struct Candidate;

    Candidate DrawKillQuest() const;
    Candidate DrawFloorQuest() const;
    Candidate DrawItemQuest() const;
};

}  // namespace gm
