/*
 * Keeps achievements, scores and saved games in files under the data folder. Records are read
 * once, on first use, and cached in GamesSystem. A change is made to a copy, which Store writes to
 * disk and only then puts in the cache, so a failed write leaves the cache as it was. Reporting
 * and saved games need a sign-in, while Progress and Scores answer without one. The work is done
 * within the call, but results reach the caller later through ReplyLater.
 */
#include "services/games/games_service.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/json.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "services/replies.h"

namespace gm {
namespace {

// ReportProgress clamps to this value, so an achievement unlocks only on reaching it exactly.
constexpr float kUnlocked = 100;
constexpr size_t kScoresKept = 10;

// EntryFor builds this type and Leaderboard as Entry{id, {}}, so in both the id must come first,
// followed by what is recorded for it.
struct Achievement {
    std::string id;
    float progress = 0;
    FIELDS(id, progress)
};

struct Leaderboard {
    std::string id;
    std::vector<int> scores;
    FIELDS(id, scores)
};

struct Records {
    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;
    FIELDS(achievements, leaderboards)
};

struct GamesSystem : System {
    bool signedIn = false;
    // Empty until CurrentRecords first needs it.
    std::optional<Records> records;
    /// A file that cannot be read is kept, and nothing is written over it.
    bool recordsUnreadable = false;
    GamesService::Notices notices;
};

REGISTER_SYSTEM(GamesSystem, 20)

std::string RecordsPath() {
    return DataFolder::Root() + "/games/records.json";
}

/// Empty for a name that could lead out of the folder.
std::string SavedGamePath(const std::string& name) {
    // "slot_1" gives games/slot_1.save, while "../x" fails on its dots and slash. The unsigned
    // char parameter matters because isalnum is undefined for negative values.
    const auto plain = [](unsigned char letter) { return std::isalnum(letter) != 0 || letter == '_'; };
    return !name.empty() && std::ranges::all_of(name, plain) ? DataFolder::Root() + "/games/" + name + ".save"
                                                             : "";
}

bool Logged(const FileResult& result) {
    if (!result) Log::Error("Games service: {}", result.error);
    return static_cast<bool>(result);
}

// A missing file gives empty records that may be written later. An unreadable one also gives empty
// records, but sets the flag that makes Store refuse. Text that does not decode is handed to
// Files::SetAside, and recording starts afresh.
Records ReadRecords() {
    const std::string path = RecordsPath();
    if (!Files::Exists(path)) return {};
    std::string failure;
    const std::optional<std::string> text = Files::Read(path, &failure);
    if (!text) {
        Log::Error("Games service: the records are kept as they are, and nothing is recorded: {}", failure);
        GetSystem<GamesSystem>().recordsUnreadable = true;
        return {};
    }
    if (std::optional<Records> records = FromJson<Records>(*text)) return *records;
    Files::SetAside(path);
    return {};
}

// The cache is filled even after a failed read, so the file is not tried again. The reference
// points into the cache that Store replaces, so code that changes records copies them first.
const Records& CurrentRecords() {
    std::optional<Records>& records = GetSystem<GamesSystem>().records;
    if (!records) records = ReadRecords();
    return *records;
}

/// The records change only if they reach the disk.
bool Store(Records records) {
    if (GetSystem<GamesSystem>().recordsUnreadable) return false;
    if (!Logged(Files::Write(RecordsPath(), ToJson(records)))) return false;
    GetSystem<GamesSystem>().records = std::move(records);
    return true;
}

// Adds an entry with no progress or scores for an unknown id. The reference is good only until the
// vector grows again.
template <class Entry>
Entry& EntryFor(std::vector<Entry>& entries, const std::string& id) {
    const auto found = std::ranges::find(entries, id, &Entry::id);
    return found != entries.end() ? *found : entries.emplace_back(Entry{id, {}});
}

void Answer(GamesService::Reply reply, bool success) {
    if (reply) ReplyLater([reply = std::move(reply), success] { reply(success); });
}

// Progress never falls. With 40 stored, a report of 30 returns true and writes nothing; a report
// of 100 is stored and raises achievementUnlocked. Another 100 stops at the comparison, so the
// event is not repeated. A first report of 0 adds no entry to the stored records.
bool RaiseProgress(const std::string& achievement, float progress) {
    Records records = CurrentRecords();
    Achievement& entry = EntryFor(records.achievements, achievement);
    if (progress <= entry.progress) return true;
    entry.progress = progress;
    if (!Store(std::move(records))) return false;
    if (progress >= kUnlocked) {
        ReplyLater([achievement] { GamesService::Events().achievementUnlocked.Raise(achievement); });
    }
    return true;
}

bool AddScore(const std::string& leaderboard, int score) {
    Records records = CurrentRecords();
    std::vector<int>& scores = EntryFor(records.leaderboards, leaderboard).scores;
    // Each score is kept once per leaderboard, and repeating one counts as accepted.
    if (std::ranges::find(scores, score) != scores.end()) return true;
    scores.push_back(score);
    std::ranges::sort(scores, std::greater{});
    // The min keeps resize from padding a short list: three scores would otherwise become ten,
    // seven of them zero. A score too low for the list is cut off here, yet the call still
    // succeeds.
    scores.resize(std::min(scores.size(), kScoresKept));
    return Store(std::move(records));
}

}  // namespace

GamesService::Notices& GamesService::Events() {
    return GetSystem<GamesSystem>().notices;
}

void GamesService::SignIn(Reply reply) {
    GetSystem<GamesSystem>().signedIn = true;
    Answer(std::move(reply), true);
}

void GamesService::SignOut() {
    GetSystem<GamesSystem>().signedIn = false;
}

std::string GamesService::ServerAuthCode() {
    // Without it the service refuses the login, and the kept file stays for the player to mend.
    return Device::Secret("games/auth-code").value_or("");
}

bool GamesService::IsSignedIn() {
    return GetSystem<GamesSystem>().signedIn;
}

void GamesService::ReportProgress(const std::string& achievement, float progress, Reply reply) {
    // Without a sign-in the && stops before RaiseProgress, so nothing is recorded and the reply is
    // false.
    Answer(std::move(reply), IsSignedIn() && RaiseProgress(achievement, Clamp(progress, 0, kUnlocked)));
}

// The marker is set only once the report is accepted, so a failed write is tried again on the next
// call. A second call before the reply arrives reports again, but RaiseProgress then finds nothing
// to raise.
void GamesService::UnlockOnce(const std::string& achievement, const std::string& markerKey, int markerValue) {
    if (!IsSignedIn() || Preferences::GetInt(markerKey) == markerValue) return;
    ReportProgress(achievement, kUnlocked, [markerKey, markerValue](bool accepted) {
        if (accepted) Preferences::SetInt(markerKey, markerValue);
    });
}

float GamesService::Progress(const std::string& achievement) {
    const std::vector<Achievement>& all = CurrentRecords().achievements;
    const auto found = std::ranges::find(all, achievement, &Achievement::id);
    return found != all.end() ? found->progress : 0;
}

void GamesService::ReportScore(const std::string& leaderboard, int score, Reply reply) {
    Answer(std::move(reply), IsSignedIn() && AddScore(leaderboard, score));
}

std::vector<int> GamesService::Scores(const std::string& leaderboard) {
    const std::vector<Leaderboard>& all = CurrentRecords().leaderboards;
    const auto found = std::ranges::find(all, leaderboard, &Leaderboard::id);
    return found != all.end() ? found->scores : std::vector<int>();
}

void GamesService::ReadSavedGame(const std::string& name,
                                 std::function<void(std::optional<std::string>)> reply) {
    const std::string path = SavedGamePath(name);
    std::optional<std::string> bytes;
    // The reply tells two cases apart: an empty string means that nothing is saved under this name
    // yet, and no value means not signed in, a refused name or a failed read.
    if (IsSignedIn() && !path.empty()) bytes = Files::Exists(path) ? Files::Read(path) : "";
    ReplyLater([reply = std::move(reply), bytes] { reply(bytes); });
}

void GamesService::WriteSavedGame(const std::string& name, const std::string& bytes, Reply reply) {
    const std::string path = SavedGamePath(name);
    // The write comes last in the condition, so it happens only when signed in and with a usable
    // name.
    Answer(std::move(reply), IsSignedIn() && !path.empty() && Logged(Files::Write(path, bytes)));
}

}  // namespace gm
