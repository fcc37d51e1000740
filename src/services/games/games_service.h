#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/event.h"

namespace gm {

/// Achievements, leaderboards and saved games, kept in the data folder. Every reply comes on a later frame,
/// exactly once, so a callback must hold a `Ref` rather than `this`. Requests fail until the player signs in.
class GamesService {
public:
    using Reply = std::function<void(bool success)>;

    static void SignIn(Reply reply = {});
    static void SignOut();
    static bool IsSignedIn();
    /// Proves to the account server who this player is: a secret.
    static std::string ServerAuthCode();

    // Achievements
    /// Progress is in percent and never falls; 100 unlocks.
    static void ReportProgress(const std::string& achievement, float progress, Reply reply = {});
    /// Unlocks an achievement unless the int preference `markerKey` already holds `markerValue`,
    /// and stores that marker once the service has accepted it.
    static void UnlockOnce(const std::string& achievement, const std::string& markerKey, int markerValue = 1);
    static float Progress(const std::string& achievement);
    static bool IsUnlocked(const std::string& achievement) { return Progress(achievement) >= 100; }

    // Leaderboards
    static void ReportScore(const std::string& leaderboard, int score, Reply reply = {});
    /// The ten best scores, best first.
    static std::vector<int> Scores(const std::string& leaderboard);

    // Saved games
    /// The reply gets nothing on a failure, and an empty text for a game that was never saved.
    static void ReadSavedGame(const std::string& name, std::function<void(std::optional<std::string>)> reply);
    static void WriteSavedGame(const std::string& name, const std::string& bytes, Reply reply = {});

    // The service draws nothing itself: the game's interface listens to these.
    struct Notices {
        Event<> achievementsRequested;
        Event<std::string> leaderboardRequested;
        Event<std::string> achievementUnlocked;
    };
    static Notices& Events();
    static void ShowAchievements() { Events().achievementsRequested.Raise(); }
    /// An empty id stands for all leaderboards.
    static void ShowLeaderboard(const std::string& id = {}) { Events().leaderboardRequested.Raise(id); }
};

}  // namespace gm
