/*
 * Feeds reports from the game into the scene's quests and generates the daily ones. SendCondition
 * passes a report to the main and the daily quests; those that it finishes are announced, and the
 * daily ones also bring experience and count towards the streak. GenerateQuest draws candidates
 * until one is usable, scales its target by the day and writes its keys. GetRadiantQuestsList
 * later rebuilds the quests from those keys, and LoadRadiantQuests merges them into the QuestList,
 * which must happen before reports can reach them.
 */
#include "game/base/quest_manager.h"

#include "engine/audio/sound.h"
#include "engine/base/calendar.h"
#include "engine/gui/texts.h"
#include "game/base/camp_keys.h"
#include "game/base/quest_manager_ui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/item.h"

namespace gm {
namespace {

constexpr int kXPPerGem = 10;
constexpr int kQuestsThatCompleteADay = 2;

// Both are upper bounds on one roll from 0 to 1: 55% of the quests ask for kills, the next 20% for
// a floor and the remaining 25% for an item.
constexpr float kKillShare = 0.55f;
constexpr float kKillAndFloorShare = 0.75f;
constexpr int kAttempts = 125;
constexpr int kLeastTarget = 3;
constexpr int kMostTarget = 26;
// Indexed by the completed days: day 0 halves a drawn count and day 8 multiplies it by 2.5. From
// day 9 on the late multiplier applies.
constexpr float kDayMultipliers[] = {0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f};
constexpr float kLateDayMultiplier = 3;

constexpr int kToughMobLevel = 10;
constexpr int kMiddlePrice = 200;
constexpr int kHighPrice = 500;
constexpr int kMiddleLocation = 5;
constexpr int kLateLocation = 10;

void Announce(const std::string& message, const Asset<Sound>& sound) {
    if (GameManager::Instance) GameManager::Instance->ShowMessage(message, sound);
}

/// Whether this report finished the quest.
bool Advance(Quest& quest, QuestTypes type, const std::string& value, int valueINT) {
    // A quest that is already ready refuses further reports, so its finish is reported once and
    // callers can announce and pay on a true result.
    if (quest.QType != type || quest.conditionString != value || quest.IsReady()) return false;
    if (valueINT != 0) {
        quest.SetValue(valueINT);
    } else {
        quest.PlusOne();
    }
    return quest.IsReady();
}

std::string DoneMessage(const Quest& quest) {
    return fmt::format("{} \"{}\" {}", Tr("quest"), quest.KindTitle(), Tr("questReady"));
}

/// The gems wait on the camp's board; the experience and the streak do not.
void CreditDailyQuest(const Quest& quest) {
    Log::Info("Daily Quest Reward: {}", quest.rewardValue);
    // A reward of 22 gems brings 220 experience. Without a local hero this part is skipped, but
    // the streak below still counts.
    if (const Ref<Character> hero = GameManager::LocalHero()) hero->AddXP(kXPPerGem * quest.rewardValue);
    // The test is for equality, so the streak grows at one count of the day; with "at least",
    // further quests on that day would extend it again.
    if (!quest.daily || PrefStore::AddInt(pref::kTodayCompleted) != kQuestsThatCompleteADay) return;
    PrefStore::SetInt(pref::kQuestDayCompleted, Calendar::Now().DayOfYear());
    PrefStore::AddInt(pref::kConsecutive);
}

}  // namespace

REGISTER_COMPONENT(QuestList, Component)
REGISTER_COMPONENT(QuestManager, Component)

void QuestList::OnCreated() {
    // The description is not among the quest's FIELDS, so it has to be built before anything shows
    // these quests.
    for (const Asset<Quest>& quest : questsMain) quest->InitBaseDescr();
}

void QuestList::AddQuest(Asset<Quest> q) {
    // The bare id doubles as the mark of a taken quest: a daily quest stores its target there, a
    // main quest 1.
    if (PrefStore::GetInt(q->questID) != 0) return;
    q->InitBaseDescr();
    if (q->daily) {
        questsRadiant.push_back(q);
        q->StoreDaily();
    } else {
        questsMain.push_back(q);
        PrefStore::SetInt(q->questID, 1);
    }
    Announce(fmt::format("{} \"{}\"", Tr("questGet1"), q->daily ? q->DescriptionID() : Tr(q->questID)),
             q->daily ? GetRadiantQuest : GetMainQuest);
}

void QuestList::LoadRadiantQuests() {
    for (const Asset<Quest>& quest : QuestManager::GetRadiantQuestsList()) {
        // LoadDaily makes new objects on each call, so quests are matched by id. Comparing the
        // objects would add the same quest again on every load.
        const auto isSame = [&](const Asset<Quest>& known) { return known->questID == quest->questID; };
        if (std::ranges::none_of(questsRadiant, isSame)) questsRadiant.push_back(quest);
    }
}

void QuestList::CheckQuests(Quests& main) const {
    // Walks over a copy, so that a caller may pass `questsMain` itself as `main` without the loop
    // appending to the list that it reads.
    for (const Asset<Quest>& quest : Quests(questsMain)) {
        const int target = PrefStore::GetInt(quest->questID);
        if (target <= 0) continue;
        quest->conditionValue = target;
        main.push_back(quest);
    }
}

std::array<Asset<Quest>, 3> QuestList::CheckQuestsList(const Quests& main, const Quests& radiant) {
    std::array<Asset<Quest>, 3> slots;
    for (const Quests* list : {&main, &radiant}) {
        for (const Asset<Quest>& quest : *list) {
            // A stored 2 fills slots[1], while a stored 0 becomes -1 and is ignored. If two quests
            // name the same slot, the later one wins, and daily quests come after main ones.
            const int slot = PrefStore::GetInt(quest->questID + "_inList") - 1;
            if (HasIndex(slots, slot)) slots[slot] = quest;
        }
    }
    return slots;
}

void QuestManager::OnCreated() {
    QL = Scene::Find<QuestList>();
    QUI = Scene::Find<QuestManagerUI>();
}

void QuestManager::SendCondition(QuestTypes type, const std::string& value, int valueINT) {
    if (!QL) return;
    for (const Asset<Quest>& quest : QL->questsMain) {
        if (Advance(*quest, type, value, valueINT)) Announce(DoneMessage(*quest), QuestDoneSound);
    }
    for (const Asset<Quest>& quest : QL->questsRadiant) {
        if (!Advance(*quest, type, value, valueINT)) continue;
        Announce(DoneMessage(*quest), QuestDoneSound);
        CreditDailyQuest(*quest);
    }
    // Comes after both loops, so that the panel shows the progress that this report has just
    // written.
    if (QUI) QUI->UpdateFollowedQuests();
}

void QuestManager::SendMainQuest(int index) {
    if (PrefStore::GetInt("questMainIndex") < index) QL->AddQuest(QL->questsMainList.at(index));
}

Quests QuestManager::GetRadiantQuestsList() {
    Quests quests;
    for (const std::string& id : Split(PrefStore::GetString(pref::kRadiantToday), '*')) {
        // A leading, trailing or doubled '*' leaves an empty piece, which would otherwise become a
        // quest without an id.
        if (!id.empty()) quests.push_back(Quest::LoadDaily(id));
    }
    return quests;
}

// One draw of the generator, before the day's multiplier and the clamping are applied.
struct QuestManager::Candidate {
    QuestTypes type{};
    std::string condition;
    /// The player has met the monster, or opened the location's endless mode.
    bool withinReach = true;
    int rewardFactor = 0;
    int count = 0;

    // StoreDaily leaves a positive target under the id, so an id that was generated before is
    // turned down.
    bool IsGood() const { return withinReach && PrefStore::GetInt(Quest::DailyId(type, condition)) <= 0; }
};

QuestManager::Candidate QuestManager::DrawKillQuest() const {
    // Without listed monsters the class branch is taken whatever the roll says.
    if (Random::Value() >= mobsName_mobClassesCHANCE || mobsNames.empty()) {
        // A whole class is as easy to find as a common monster.
        return {QuestTypes::KILLING_MONSTERS_CLASS, std::string(EnumName(Random::Pick(mobClasses))), true,
                Random::Int(2, 4), Random::Pick(countsEnumKills1)};
    }
    const Mob& mob = *Random::Pick(mobsNames);
    // Elite rank decides before level does: an elite below level 10 still gets the smallest
    // counts.
    const std::vector<int>& counts = mob.mobPriority == Mob::MobPriority::elite ? countsEnumKills3
                                     : mob.normalLvl < kToughMobLevel           ? countsEnumKills1
                                                                                : countsEnumKills2;
    return {QuestTypes::KILLING_MONSTERS, mob.creatureID, PrefStore::GetInt(mob.creatureID) != 0,
            Random::Int(2, 4), Random::Pick(counts)};
}

QuestManager::Candidate QuestManager::DrawFloorQuest() const {
    const Locations location = Random::Pick(locationsArray);
    const std::string name(EnumName(location));
    const int ordinal = static_cast<int>(location);
    const std::vector<int>& counts = ordinal < kMiddleLocation ? countsEnumFloor1
                                     : ordinal < kLateLocation ? countsEnumFloor2
                                                               : countsEnumFloor3;
    return {QuestTypes::MOVE_TO_FLOOR, name, PrefStore::GetInt(name + "Endless") != 0, Random::Int(2, 5),
            Random::Pick(counts)};
}

QuestManager::Candidate QuestManager::DrawItemQuest() const {
    const Item& item = *Random::Pick(itemsArray);
    const std::vector<int>& counts = item._price < kMiddlePrice ? countsEnumItems1
                                     : item._price < kHighPrice ? countsEnumItems2
                                                                : countsEnumItems3;
    return {QuestTypes::FIND_ITEM, item._name, true, Random::Int(3, 5), Random::Pick(counts)};
}

// Rounds the product down to a multiple of 2.5 and then up to a whole number, keeps it within 5
// and 50, and adds a fifth, again rounded up. A target of 6 with a factor of 3 gives 18, then
// 17.5, 18, 21.6 and finally 22 gems.
int QuestManager::RewardFor(int rawTarget, int rewardFactor) {
    constexpr float kStep = 2.5f;
    constexpr float kPremium = 1.2f;
    const int base = Clamp(CeilToInt(kStep * std::floor(rawTarget * rewardFactor / kStep)), 5, 50);
    return CeilToInt(base * kPremium);
}

Asset<Quest> QuestManager::GenerateQuest(int day) const {
    // The family is rolled once and kept for all retries, so that a family with many used ids does
    // not lose its share to the others.
    const float family = Random::Value();
    const auto draw = family < kKillShare           ? &QuestManager::DrawKillQuest
                      : family < kKillAndFloorShare ? &QuestManager::DrawFloorQuest
                                                    : &QuestManager::DrawItemQuest;
    Candidate candidate = (this->*draw)();
    // After 125 draws the last candidate is taken even if it is not good, so the loop ends when a
    // family has nothing new to offer.
    for (int attempt = 1; attempt < kAttempts && !candidate.IsGood(); ++attempt) candidate = (this->*draw)();

    const float multiplier = HasIndex(kDayMultipliers, day) ? kDayMultipliers[day] : kLateDayMultiplier;
    // A count of 7 becomes 3 on day 0 (3.5 rounded down) and 14 on day 6.
    const int rawTarget = FloorToInt(multiplier * candidate.count);
    // Sets the id, kind, condition and currency. The target and reward that it reads from the keys
    // are replaced below.
    Asset<Quest> quest = Quest::LoadDaily(Quest::DailyId(candidate.type, candidate.condition));
    quest->conditionValue = Clamp(rawTarget, kLeastTarget, kMostTarget);
    // Uses the target before clamping. A count of 1 on day 0 gives 0: the player is asked for 3,
    // but the reward starts from its floor of 5.
    quest->rewardValue = RewardFor(rawTarget, candidate.rewardFactor);
    quest->InitBaseDescr();
    quest->StoreDaily();
    // Clears progress left under the same id, which matters when the retries ran out and a used id
    // came up again.
    quest->SetValue(0);
    return quest;
}

}  // namespace gm
