/*
 * Keeps a quest's state in preference keys built from its id, and puts the quest into words. The
 * bare id is the key of the target, and two suffixes give the keys of the progress and the reward.
 * StoreDaily writes target and reward and LoadDaily reads them back, so a daily quest can be
 * rebuilt from its id alone. Progress goes through SetValue, which stores it first and then
 * redraws the followed row from the stored value.
 */
#include "game/base/quest.h"

#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr char kProgressSuffix[] = "_value";
constexpr char kRewardSuffix[] = "_reward";
/// The text keys that name a quest's condition, by kind.
constexpr const char* kNamePrefixes[] = {"mobName_", "mobClass_", "trash_", "locations_"};

}  // namespace

REGISTER_DEFINITION(Quest, Definition)

std::string Quest::DailyId(QuestTypes type, const std::string& condition) {
    // FIND_ITEM with the condition "rope" gives "2~rope". Stored ids depend on the enum's order,
    // so reordering it would change what they mean.
    return ToText(static_cast<int>(type)) + "~" + condition;
}

Asset<Quest> Quest::LoadDaily(const std::string& id) {
    const std::vector<std::string> parts = Split(id, '~');
    auto quest = Asset<Quest>::Make();
    quest->questID = id;
    // Text that is not a number counts as 0 and a number out of range is clamped, so the cast
    // yields a declared kind.
    quest->QType = static_cast<QuestTypes>(
        Clamp(ParseInt(parts.front()).value_or(0), 0, static_cast<int>(QuestTypes::TELL_WITH_NPC)));
    if (parts.size() > 1) quest->conditionString = parts[1];
    quest->conditionValue = PrefStore::GetInt(id);
    quest->rewardStr = pref::kGems;
    quest->rewardValue = PrefStore::GetInt(id + kRewardSuffix);
    quest->daily = true;
    quest->InitBaseDescr();
    return quest;
}

void Quest::StoreDaily() const {
    PrefStore::SetInt(questID, conditionValue);
    PrefStore::SetInt(questID + kRewardSuffix, rewardValue);
}

int Quest::CurrentValue() const {
    return PrefStore::GetInt(questID + kProgressSuffix);
}

void Quest::SetValue(int value) {
    PrefStore::SetInt(questID + kProgressSuffix, value);
    UpdateFollowed();
}

void Quest::CheckQuest() const {
    if (IsReady() && instantReward) PrefStore::AddInt(rewardStr, rewardValue);
}

void Quest::DeleteQuest() const {
    Log::Info("Delete quest: {}", questID);
}

void Quest::InitBaseDescr() {
    const std::string stem = "questUI_" + std::string(EnumName(QType));
    baseDescr = Tr(stem + "1") + " " + ToText(conditionValue) + Tr(stem + "2") + " ";
    const int kind = static_cast<int>(QType);
    // The table has no entry for TELL_WITH_NPC, so that sentence ends without a quoted name.
    if (HasIndex(kNamePrefixes, kind)) baseDescr += '"' + Tr(kNamePrefixes[kind] + conditionString) + '"';
}

std::string Quest::DescriptionID() const {
    if (QType == QuestTypes::MOVE_TO_FLOOR || QType == QuestTypes::TELL_WITH_NPC) return baseDescr;
    return fmt::format("{} ({}/{})", baseDescr, CurrentValue(), conditionValue);
}

std::string Quest::KindTitle() const {
    return Tr("questType_" + std::string(EnumName(QType)));
}

void Quest::ShowIn(SceneObject& row, Text& label) const {
    label.text = DescriptionID();
    row.Child(0)->Child(0)->SetActive(IsReady());
}

void Quest::UpdateFollowed() const {
    if (followedListItem) ShowIn(*followedListItem, *followedListItem->GetInChildren<Text>(Search::All));
}

}  // namespace gm
