/*
 * Keeps the daily quest board: picks quests for a new day, draws them and pays each ready one
 * once. The stored list of today's ids is the shared state, and an id leaves it when its quest is
 * paid. Showing the board leads to CheckTodayQuestsToList, which works out the streak, starts a
 * new day if the stored day is not today, and then draws. Claims from the entries and from the
 * change of day all end in ClaimQuest.
 */
#include "engine/base/calendar.h"
#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/base/base_coins_upper.h"
#include "game/base/base_manager.h"
#include "game/base/camp_keys.h"
#include "game/base/quest_base_menu_button.h"
#include "game/base/quest_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

/// The board appears after this many runs.
constexpr int kRunsBeforeQuests = 6;
constexpr int kLastDayIndex = 9;
constexpr int kDrawsForAnotherQuest = 20;
constexpr float kReloadSeconds = 0.2f;
// After the claimed entry is gone, so the remaining quests fill the remaining entries.
constexpr float kRecheckAfterClaimSeconds = 0.015f;

int Today() {
    return Calendar::Now().DayOfYear();
}

/// Today's place in the row of completed days. A missed day ends the row.
int UpdateStreak() {
    // With 3 days counted and the last one yesterday, today is day 4; once today is stored as
    // completed, the count is returned as it is. These two cases write nothing, so repeated calls
    // agree.
    const int lastCompleted = PrefStore::GetInt(pref::kQuestDayCompleted);
    if (lastCompleted + 1 == Today()) return PrefStore::GetInt(pref::kConsecutive) + 1;
    if (lastCompleted == Today()) return PrefStore::GetInt(pref::kConsecutive);
    PrefStore::SetInt(pref::kConsecutive, 0);
    PrefStore::SetInt(pref::kQuestDayCompleted, 0);
    return 1;
}

void Unlist(const std::string& id) {
    std::string remaining;
    // Every copy of the id goes, and each part kept gets a star after it: "a*b*c" without "b"
    // becomes "a*c*".
    for (const std::string& part : Split(PrefStore::GetString(pref::kRadiantToday), '*')) {
        if (part != id) remaining += part + "*";
    }
    PrefStore::SetString(pref::kRadiantToday, remaining);
}

/// Once its ids are used up the generator repeats them, and two entries with one id would be paid as one.
std::string GenerateQuestOtherThan(const std::vector<std::string>& listed, int day) {
    const QuestManager& generator = *Scene::Find<QuestManager>();
    std::string id;
    // The limit ends the search when every draw is already listed; the last id drawn is then
    // returned although it repeats one.
    for (int attempt = 0; attempt < kDrawsForAnotherQuest; ++attempt) {
        id = generator.GenerateQuest(day)->questID;
        if (!Contains(listed, id)) break;
    }
    return id;
}

Vec2 CentreOf(SceneObject& object) {
    return UiRect::Of(object).ScreenBounds().Centre();
}

}  // namespace

REGISTER_COMPONENT(QuestBaseMenuButton, Component)

void QuestBaseMenuButton::Initialize(Asset<Quest> quest) {
    q = quest;
    checkmark->SetActive(q->IsReady());
    getRewardButton->SetActive(q->IsReady());
    const Vec2 margins = q->IsReady() ? minDescrPosition : maxDescrPosition;
    questDescription->Rect().margin.left = margins.x;
    questDescription->Rect().margin.right = margins.y;
    questDescription->text = q->DescriptionID();
    rewardValue->text = "+" + ToText(q->rewardValue);
}

void QuestBaseMenuButton::GetReward(bool reload) {
    BaseManager::Instance->ClaimQuest(q->questID, CentreOf(*getRewardButton));
    if (!reload) return;
    BaseManager& camp = *BaseManager::Instance;
    camp.After(kRecheckAfterClaimSeconds, [&camp] { camp.CheckTodayQuestsToList(); });
}

void QuestBaseMenuButton::ReloadDailyQuests() {
    // The entry goes with its board, so the camp keeps the time.
    BaseManager& camp = *BaseManager::Instance;
    camp.ShowDailyQuestsWithoutChangeState(false);
    camp.After(kReloadSeconds, [&camp] { camp.ShowDailyQuestsWithoutChangeState(true); });
}

void BaseManager::OpenQuestBoardIfDue() {
    if (PrefStore::GetInt(pref::kMaxRaids) <= kRunsBeforeQuests) {
        NewQuestGo->Parent()->SetActive(false);
        return;
    }
    // Drawn even if the board stays closed, because this also sets the quest count on NewQuestGo.
    DrawQuestBoard();
    const bool claimable = std::ranges::any_of(QuestManager::GetRadiantQuestsList(),
                                               [](const Asset<Quest>& quest) { return quest->IsReady(); });
    if (claimable || PrefStore::GetInt(pref::kQuestDay) != Today()) ShowDailyQuests(true);
}

void BaseManager::ShowDailyQuests(bool show) {
    ShowDailyQuestsWithoutChangeState(show);
    UpdateDefGamepad(show ? ScreenStates::quests : ScreenStates::_default);
    Click();
}

void BaseManager::ShowDailyQuestsWithoutChangeState(bool show) {
    QuestsListObject->SetActive(show);
    if (show) CheckTodayQuestsToList();
}

void BaseManager::CheckTodayQuestsToList() {
    const int streak = UpdateStreak();
    EverydayQuestsText->text =
        fmt::format("{} ({} {})", Tr("questEverydayQuests"), Tr("daily_dayCAPS"), streak);
    if (PrefStore::GetInt(pref::kQuestDay) != Today()) StartNewQuestDay(streak);
    DrawQuestBoard();
}

void BaseManager::StartNewQuestDay(int streak) {
    // CentreOf reads screen bounds below, and the board may have been activated only just now, so
    // the layout has to be current.
    Interface::UpdateLayout();
    CheckQuestsOnGemsSpawn = false;
    // Rewards earned but not collected are paid before the list is replaced, since ClaimQuest
    // accepts only ids still in it. Unready quests are passed over and drop out with the old list.
    for (const Asset<Quest>& old : QuestManager::GetRadiantQuestsList()) {
        ClaimQuest(old->questID, CentreOf(*QuestsContainer));
    }
    CheckQuestsOnGemsSpawn = true;

    std::vector<std::string> ids;
    for (const char* followedSlot : pref::kQuestInList) {
        // The streak sets the day passed to the generator: streak 1 gives 0, streak 10 gives 9,
        // and longer ones stay at 9.
        ids.push_back(GenerateQuestOtherThan(ids, Clamp(streak - 1, 0, kLastDayIndex)));
        PrefStore::SetString(followedSlot, ids.back());
    }
    PrefStore::SetInt(pref::kQuestDay, Today());
    PrefStore::SetString(pref::kRadiantToday, Join(ids, "*"));
    PrefStore::SetInt(pref::kTodayCompleted, 0);
}

void BaseManager::DrawQuestBoard() {
    const Quests quests = QuestManager::GetRadiantQuestsList();
    // Entries are reused and not removed here. When the list shrinks from 3 to 2, the third entry
    // is only hidden.
    while (QuestsContainer->ChildCount() < Count(quests))
        Scene::CreateUnder(QuestGO_Template, QuestsContainer);
    for (int i = 0; i < QuestsContainer->ChildCount(); ++i) {
        const Ref<SceneObject> entry = QuestsContainer->Child(i);
        entry->SetActive(HasIndex(quests, i));
        if (HasIndex(quests, i)) entry->Get<QuestBaseMenuButton>()->Initialize(quests[i]);
    }
    NewQuestGo->SetActive(!quests.empty());
    NewQuestGo->GetInChildren<Text>(Search::All)->text = ToText(Count(quests));
    CompleteGo->SetActive(quests.empty());
}

void BaseManager::ClaimQuest(const std::string& id, Vec2 position) {
    const Asset<Quest> quest = Quest::LoadDaily(id);
    if (!quest->IsReady() || !Contains(Split(PrefStore::GetString(pref::kRadiantToday), '*'), id)) return;
    // Taken off the list before paying, so a repeated claim fails the check above. The quest is
    // deleted last because its reward value is still needed.
    Unlist(id);
    GemsSpawn(QuestGO_Template->FloatGemTEMPLATE, position, quest->rewardValue);
    quest->DeleteQuest();
}

void BaseManager::ClaimReadyQuests() {
    // Passing false spares a delayed refresh per entry; ShowDailyQuests redraws the board once at
    // the end.
    for (const auto& entry : QuestsContainer->GetAllInChildren<QuestBaseMenuButton>())
        entry->GetReward(false);
    ShowDailyQuests(true);
}

void BaseManager::CompleteQuests(bool all) {
    for (const Asset<Quest>& quest : QuestManager::GetRadiantQuestsList()) {
        // Ready quests are skipped, so without all each call completes the next open one.
        if (quest->IsReady()) continue;
        quest->SetValue(quest->conditionValue);
        if (!all) return;
    }
}

void BaseManager::GenerateNewQuests(int today) {
    // Moves the stored day off today so that the next board check starts a new day: on day 60 a
    // stored 60 becomes 59. The argument is only compared with -1, which stores 0.
    PrefStore::SetInt(pref::kQuestDay, today == -1 ? 0 : PrefStore::GetInt(pref::kQuestDay) - 1);
}

}  // namespace gm
