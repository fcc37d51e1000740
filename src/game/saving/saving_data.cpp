// The profile's three stores.

#include "game/saving/saving_data.h"

#include <filesystem>
#include <limits>
#include <numeric>

#include "engine/platform/data_folder.h"
#include "engine/platform/json.h"
#include "game/saving/account_login.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

/// Far beyond any real profile, and still read at once.
constexpr std::uintmax_t kLargestExport = 4 << 20;

/// The export file's last member, which older games ignore. It covers the text as it is without it.
constexpr std::string_view kChecksumMember = R"(,"checksum":")";
constexpr std::string_view kChecksumEnd = R"("})";

// Expects a JSON object that ends in a brace and has at least one member, because the added text
// starts with a comma: {"a":1} becomes {"a":1,"checksum":"..."}. The sum is taken before the brace
// is dropped, and Checked puts the brace back before it compares.
std::string WithChecksum(std::string json) {
    const std::string sum = Checksum(json);
    json.pop_back();
    return json.append(kChecksumMember).append(sum).append(kChecksumEnd);
}

/// The record's text; nothing when its checksum does not fit. An export of an older game has none.
std::optional<std::string> Checked(std::string_view text) {
    // Searches from the end, since the member is appended last and the same characters might occur
    // earlier.
    const size_t member = text.rfind(kChecksumMember);
    // Relies on a checksum having the same length for every text, so that of an empty one gives
    // the size.
    const size_t sumSize = Checksum("").size();
    // The test for npos must come first, as adding to npos wraps around. The length test keeps the
    // substr below from throwing for a start past the end.
    if (member == std::string_view::npos || member + kChecksumMember.size() + sumSize > text.size())
        return std::string(text);
    if (text.substr(member + kChecksumMember.size() + sumSize) != kChecksumEnd) return std::string(text);
    std::string json = std::string(text.substr(0, member)) + "}";
    if (Checksum(json) != text.substr(member + kChecksumMember.size(), sumSize)) return std::nullopt;
    return json;
}

/// Any JSON object reads as a record of zeros, which would wipe the profile; a real one has a date.
bool HasDate(const SavingDataClass& record) {
    const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
    return within(record.date_year, SavingDataClass::kFirstYear, SavingDataClass::kLastYear) &&
           within(record.date_month, 1, 12) && within(record.date_day, 1, 31) &&
           within(record.date_hour, 0, 23) && within(record.date_minute, 0, 59);
}

}  // namespace

REGISTER_DEFINITION(SavingData, Definition)

std::optional<SavingDataClass> SavingDataClass::Load(const std::string& path) {
    if (!Files::Exists(path)) return std::nullopt;
    Log::Info("load: {}", path);
    std::error_code error;
    // Asks for the size first, so that a file above 4 MiB is refused unread. If the size cannot be
    // found, the read below still gets the same limit.
    if (const std::uintmax_t size = std::filesystem::file_size(path, error);
        !error && size > kLargestExport) {
        Log::Error("The saved profile is too large to be one: {} bytes", size);
        return std::nullopt;
    }
    // A failed read becomes an empty text, which has no checksum member and passes Checked;
    // LoadFromCloud then refuses it because it is not JSON.
    const std::optional<std::string> text = Checked(Files::Read(path, nullptr, kLargestExport).value_or(""));
    if (!text) {
        Log::Error("The saved profile is damaged: its checksum does not match");
        return std::nullopt;
    }
    return LoadFromCloud(*text);
}

std::optional<SavingDataClass> SavingDataClass::LoadFromCloud(const std::string& text) {
    std::optional<SavingDataClass> record = FromJson<SavingDataClass>(text);
    if (record && HasDate(*record)) return record;
    Log::Error("The saved profile is damaged");
    return std::nullopt;
}

int SavingDataClass::guildLvl() const {
    // The 0LL makes the sum a long long. Adding as int could overflow before the clamp sees the
    // result.
    const long long sum = std::accumulate(buildingsLvls.begin(), buildingsLvls.end(), 0LL);
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

Asset<SavingData> SavingData::Profile() {
    return Catalogue::Load<SavingData>("Save");
}

std::string SavingData::ExportPath() {
    return DataFolder::SharedStorage() + "/Gravemire Saves/Gravemire.gvs";
}

FileResult SavingData::CreateSave() {
    if (!StoragePermission::Granted()) {
        // This call fails even if the permission is then granted, so the save has to be started
        // again.
        StoragePermission::Request();
        return {"the game may not use the shared storage"};
    }
    Log::Info("{}", ExportPath());
    return Files::Write(ExportPath(), WithChecksum(GameDataToString()));
}

bool SavingData::LoadSavingDataClas() {
    // DATA is replaced only by a record that passed the checks; after a failed load the earlier
    // one remains.
    std::optional<SavingDataClass> record = GetDATA();
    if (!record) return false;
    DATA = std::move(record);
    return true;
}

bool SavingData::LoadData() {
    if (!LoadSavingDataClas()) return false;
    LoadConfirm(*DATA);
    return true;
}

void SavingData::SaveDataCloud() {
    const std::string text = GameDataToString();
    // Comes before the sign-in test, so the account store gets the text even when GamesService is
    // not signed in.
    if (AccountLogin::Instance) AccountLogin::Instance->SetSavingData(text);
    if (!GamesService::IsSignedIn()) return;
    // Cleared before the write starts: if the callback ran at once, clearing it afterwards would
    // undo its true.
    saveComplete = false;
    GamesService::WriteSavedGame(m_saveName, text, [self = Asset<SavingData>(this)](bool success) {
        self->OnSavedGameDataWritten(success);
    });
}

void SavingData::OnSavedGameDataWritten(bool success) {
    // Means that the write has ended, not that it worked, so it is set after a failure too.
    saveComplete = true;
    if (success) {
        Log::Info("Cloud save success!");
    } else {
        Log::Warning("The saved game could not be written");
    }
}

void SavingData::LoadDataCloud(bool restore) {
    Log::Info("LoadDataCloud...");
    isCloudDataLoaded = false;
    // Has to be set before the read, because StringToGameData looks at it when the text arrives.
    loadMe = restore;
    if (!GamesService::IsSignedIn()) return;
    GamesService::ReadSavedGame(m_saveName,
                                [self = Asset<SavingData>(this)](std::optional<std::string> text) {
                                    // With no text or an empty one, DATA stays as it was and
                                    // isCloudDataLoaded stays false.
                                    if (text && !text->empty()) self->StringToGameData(*text);
                                });
}

std::optional<SavingDataClass> SavingData::GetDATA_Cloud() {
    // Passing false lets the cloud record replace DATA without going through LoadConfirm.
    LoadDataCloud(false);
    return DATA;
}

bool SavingData::StringToGameData(const std::string& text) {
    std::optional<SavingDataClass> record = SavingDataClass::LoadFromCloud(text);
    if (!record) return false;
    DATA = std::move(record);
    if (loadMe) LoadConfirm(*DATA);
    // Set last, so it turns true only once DATA is replaced and any LoadConfirm has returned.
    isCloudDataLoaded = true;
    return true;
}

}  // namespace gm
