/*
 * Fills one shared window with rows, either achievements or leaderboards, whenever an event of the
 * games service asks for them. Both lists go the same way: Open sets the heading and empties the
 * list, then AddRow appends one row for each entry. Closing only hides the window, so the old rows
 * stay in place until the next Open removes them.
 */
#include "game/ui/games_screens.h"

#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/ui/key_binding.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

constexpr Color kUnearned{0.55f, 0.55f, 0.6f};
constexpr int kScoresInOverview = 3;

// The index counts from zero and the place shown from one, so index 0 reads as place 1. The index
// must lie within the scores.
std::string Place(const std::vector<int>& scores, int index) {
    return Fill(Tr("games_place"), index + 1, Texts::Counter(scores[index]));
}

}  // namespace

REGISTER_COMPONENT(GamesScreens, Component)

void GamesScreens::OnCreated() {
    GamesService::Events().achievementsRequested.Listen(this, [this] { ListAchievements(); });
    GamesService::Events().leaderboardRequested.Listen(this,
                                                       [this](std::string id) { ListLeaderboards(id); });
}

// Late, so that the screen beneath still finds it open in the frame of the press.
void GamesScreens::LateStep() {
    if (IsOpen() && KeyBinding::GetButtonUp_B()) Close();
}

void GamesScreens::ListAchievements() {
    // Sorted in a copy, so that the configured order survives. The partition is stable: earned ids
    // come first and both groups keep their own order. If the second and fourth of five ids are
    // unlocked, the title ends in "(2/5)".
    std::vector<std::string> ids = achievements;
    const auto earned = std::stable_partition(ids.begin(), ids.end(), GamesService::IsUnlocked) - ids.begin();
    Open(fmt::format("{} ({}/{})", Tr("games_achievements"), earned, ids.size()));
    for (const std::string& id : ids) {
        AddRow(achievementIcon, Tr("achievementName_" + id), Tr("achievementGoal_" + id),
               GamesService::IsUnlocked(id));
    }
}

void GamesScreens::ListLeaderboards(const std::string& only) {
    Open(Tr("games_leaderboards"));
    for (const std::string& id : only.empty() ? leaderboards : std::vector{only}) {
        const std::vector<int> scores = GamesService::Scores(id);
        // A board asked for by id shows all its scores, the overview at most three: seven scores
        // give three places there and seven on their own.
        const int shown = only.empty() ? std::min(Count(scores), kScoresInOverview) : Count(scores);
        std::vector<std::string> places;
        places.reserve(shown);
        for (int i = 0; i < shown; ++i) places.push_back(Place(scores, i));
        AddRow(leaderboardIcon, Tr("leaderboard_" + id),
               scores.empty() ? Tr("games_noScore") : Join(places, "    "), !scores.empty());
    }
}

void GamesScreens::Open(const std::string& title) {
    heading->text = title;
    const Ref<SceneObject> rows = list->content->object;
    for (SceneObject* old : rows->Children()) old->SetActive(false);
    rows->DestroyChildren();
    window->SetActive(true);
    list->ScrollToTop();
}

void GamesScreens::AddRow(const Asset<Picture>& icon, const std::string& name, const std::string& detail,
                          bool earned) {
    // The template needs children named Icon, Title and Detail, the first with an Image and the
    // others with a Text.
    const Ref<SceneObject> row = Scene::CreateUnder(rowTemplate, list->content->object);
    const Ref<Image> picture = row->Child("Icon")->Get<Image>();
    const Ref<Text> title = row->Child("Title")->Get<Text>();
    picture->image = icon;
    picture->grey = !earned;
    title->text = name;
    row->Child("Detail")->Get<Text>()->text = detail;
    if (!earned) picture->color = title->color = kUnearned;
}

}  // namespace gm
