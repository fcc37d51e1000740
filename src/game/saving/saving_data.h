#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/platform/files.h"

namespace gm {

struct PetData {
    int opened = 0, hp = 0, dmg = 0;
    /// The level of its defence.
    int spd = 0;
    FIELDS(opened, hp, dmg, spd)
};

/// One class's pets, by kind.
struct AllPets {
    std::vector<PetData> pets;
    FIELDS(pets)
};

/// A profile as it is exported. Its members' names and order are the file format.
struct SavingDataClass {
    /// The years that a record's date may hold.
    static constexpr int kFirstYear = 1;
    static constexpr int kLastYear = 9999;
    using Values = std::vector<int>;

    int date_year = 0, date_month = 0, date_day = 0, date_hour = 0, date_minute = 0;
    Values buildingsLvls, heroSkillsLvls, freeSkillPoints, locationsLvls;
    Values itemsEquipmentValues, itemsUsedValues, itemsArtifactsValues;
    int gold = 0, gems = 0, tutorial = 0, chekcTutorial = 0;
    /// These two are written but never restored.
    std::string questsDaily;
    int questDate = 0;
    int join = 0, rate = 0, maxRaids = 0;
    int defaultSkill_warrior1 = 0, defaultSkill_warrior2 = 0, defaultSkill_warrior3 = 0;
    int defaultSkill_archer1 = 0, defaultSkill_archer2 = 0, defaultSkill_archer3 = 0;
    int defaultSkill_wizard1 = 0, defaultSkill_wizard2 = 0, defaultSkill_wizard3 = 0;
    int defaultSkill_hunter1 = 0, defaultSkill_hunter2 = 0, defaultSkill_hunter3 = 0;
    int defaultSkill_berserk1 = 0, defaultSkill_berserk2 = 0, defaultSkill_berserk3 = 0;
    int defaultSkill_necr1 = 0, defaultSkill_necr2 = 0, defaultSkill_necr3 = 0;
    /// These six go by class.
    std::vector<AllPets> allPets;
    std::vector<std::string> curPet;
    Values attributes_End, attributes_Str, attributes_Agl, attributes_Int;
    std::vector<std::string> chestContent;
    int chestSize = 0;
    Values locationsScore, achievements, mobs;

    FIELDS(date_year, date_month, date_day, date_hour, date_minute, buildingsLvls, heroSkillsLvls,
           freeSkillPoints, locationsLvls, itemsEquipmentValues, itemsUsedValues, itemsArtifactsValues, gold,
           gems, tutorial, chekcTutorial, questsDaily, questDate, join, rate, maxRaids, defaultSkill_warrior1,
           defaultSkill_warrior2, defaultSkill_warrior3, defaultSkill_archer1, defaultSkill_archer2,
           defaultSkill_archer3, defaultSkill_wizard1, defaultSkill_wizard2, defaultSkill_wizard3,
           defaultSkill_hunter1, defaultSkill_hunter2, defaultSkill_hunter3, defaultSkill_berserk1,
           defaultSkill_berserk2, defaultSkill_berserk3, defaultSkill_necr1, defaultSkill_necr2,
           defaultSkill_necr3, allPets, curPet, attributes_End, attributes_Str, attributes_Agl,
           attributes_Int, chestContent, chestSize, locationsScore, achievements, mobs)

    /// Nothing for a missing file; nothing and a logged error for one that holds no record.
    static std::optional<SavingDataClass> Load(const std::string& path);
    /// Nothing and a logged error for a text that is no record.
    static std::optional<SavingDataClass> LoadFromCloud(const std::string& text);

    /// The sum of the building levels.
    int guildLvl() const;
};

/// The definition "Save": it carries the profile between the preferences and its three stores, which are the
/// export file, the games service's saved game and the account.
class SavingData : public Definition {
public:
    using Keys = std::vector<std::string>;

    static constexpr char m_saveName[] = "Gravemire_Save";

    /// Integer preferences. A record holds their values by index, so a list may only grow at its end.
    Keys buildings, heroes, locations, itemsEquipment, itemsUsed, itemsArtifacts, score, achievements, mobs;
    FIELDS(buildings, heroes, locations, itemsEquipment, itemsUsed, itemsArtifacts, score, achievements, mobs)

    /// The record that was last built or read.
    std::optional<SavingDataClass> DATA;
    /// A record that arrives is restored into the preferences.
    bool loadMe = false;
    bool isCloudDataLoaded = false;
    /// The last write of the saved game was answered.
    bool saveComplete = false;

    static Asset<SavingData> Profile();

    // Between the preferences and a record (saving_data_keys.cpp)

    /// Builds `DATA` from the preferences and returns its JSON.
    std::string GameDataToString();
    /// Writes what the record holds into the preferences, and flushes them.
    void LoadConfirm(const SavingDataClass& record) const;

    // The export file

    static std::string ExportPath();
    static std::optional<SavingDataClass> GetDATA() { return SavingDataClass::Load(ExportPath()); }
    /// Without the storage permission it only asks for that, and fails.
    FileResult CreateSave();
    /// Reads the file into `DATA`. False, with nothing changed, when it cannot be read.
    bool LoadSavingDataClas();
    /// Also restores it.
    bool LoadData();

    // The saved game and the account

    /// Uploads to the account, if the scene has one, and writes the saved game.
    void SaveDataCloud();
    /// Starts reading the saved game; `isCloudDataLoaded` tells when its record has come.
    void LoadDataCloud(bool restore);
    /// The same without restoring; returns the record that is held now.
    std::optional<SavingDataClass> GetDATA_Cloud();
    /// Takes a record that arrived. False, with nothing changed, when the text is none.
    bool StringToGameData(const std::string& text);

private:
    void OnSavedGameDataWritten(bool success);
};

}  // namespace gm
