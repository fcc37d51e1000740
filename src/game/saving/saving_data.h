#pragma once

#include <numeric>
#include <vector>

#include "engine/content/definition.h"

namespace gm {

/// A profile as it is exported.
struct SavingDataClass {
    int date_year = 0, date_month = 0, date_day = 0, date_hour = 0, date_minute = 0;
    std::vector<int> buildingsLvls;
    int gold = 0;

    /// Throws for a text that is no record.
    static SavingDataClass LoadFromCloud(const std::string& text);

    int guildLvl() const { return std::accumulate(buildingsLvls.begin(), buildingsLvls.end(), 0); }
};

/// The definition "Save": it carries the profile between the preferences and its stores.
class SavingData : public Definition {
public:
    static std::string ExportPath();
    /// A fresh record of the preferences, as text.
    std::string GameDataToString();
    /// Writes the export file. Throws when that fails.
    void CreateSave();
    /// The export file's record. Throws when the file is missing or unreadable.
    static SavingDataClass GetDATA();
    /// Restores the export file into the preferences.
    void LoadData();
};

}  // namespace gm
