#pragma once

#include "engine/core.h"

namespace gm {

class Picture;
class ScrollView;
class Text;

/// Lists the games service's achievements or leaderboards whenever the service is asked to show them.
class GamesScreens : public Component {
public:
    /// Ids. Their texts are "achievementName_", "achievementGoal_" and "leaderboard_" plus the id.
    std::vector<std::string> achievements, leaderboards;
    Ref<SceneObject> window, rowTemplate;
    Ref<Text> heading;
    Ref<ScrollView> list;
    Asset<Picture> achievementIcon, leaderboardIcon;
    FIELDS(achievements, leaderboards, window, rowTemplate, heading, list, achievementIcon, leaderboardIcon)
    METHODS(Close)
    REQUIRED(window, rowTemplate, heading, list)

    bool IsOpen() const { return window->ActiveSelf(); }
    void Close() { window->SetActive(false); }

    void OnCreated() override;
    void LateStep() override;

private:
    void ListAchievements();
    /// An empty id stands for all.
    void ListLeaderboards(const std::string& only);
    void Open(const std::string& title);
    void AddRow(const Asset<Picture>& icon, const std::string& name, const std::string& detail, bool earned);
};

}  // namespace gm
