/*
 * Checks that a profile held in preferences survives the trip into a SavingDataClass record, out
 * as JSON to an export file or the cloud, and back again. Most tests set preferences, write them
 * out, change or delete them, restore, and compare key by key. The preferences and the one file at
 * ExportPath() are shared state, so the order of filling, saving and deleting decides what a check
 * proves. Other tests feed in damaged, oversized, short or extreme records and expect either a
 * clamped restore or none at all. The last tests drive the title and the save editor through
 * scripted clicks.
 */
#include "game/saving/saving_data.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/content/content_check.h"
#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/json.h"
#include "engine/platform/preferences.h"
#include "game/base/pets_db.h"
#include "game/core/pref_store.h"
#include "game/progression/hero_progress.h"
#include "game/saving/profile_keys.h"
#include "game/saving/save_generator_manager.h"
#include "playtest/playtest.h"
#include "services/games/games_service.h"
#include "support/mutation.h"

namespace gm {
namespace {

// Fixture for the profile and save editor tests: it owns the scripted game, the profile asset and
// the log lines gathered while a test runs.
class Profile : public testing::Test {
protected:
    void SetUp() override {
        game.Game();
        save = SavingData::Profile();
    }

    /// Every integer key of a profile, with the range of values that a restore keeps it to.
    std::vector<std::pair<std::string, ProfileKeys::Range>> IntegerKeys() {
        using namespace ProfileKeys;
        // Built from literal names as well as from the profile's own lists, so a per-hero key that
        // a restore drops still shows up as a difference.
        std::vector<std::pair<std::string, Range>> keys;
        for (const char* key : {"money", "gems", "invite", "rate", "maxRaids", "tutorial", "tutorialCheck"})
            keys.emplace_back(key, kAmount);
        // The keys member of a list is a pointer to a SavingData member, so it is applied to the
        // profile that save points to. The same list's values member is applied to a record.
        for (const auto& list : kLists) {
            for (const std::string& key : *save.*list.keys) keys.emplace_back(key, list.range);
        }
        constexpr Range kPetLevel{0, PetsDB::kMaxLevel};
        int hero = 0;
        // The order matters: some keys are built from the name and others from its position.
        // NECROM is hero 5, which gives curPoints5, NECROM_endurance and golem5_def.
        for (const char* name : {"WARRIOR", "ARCHER", "WIZARD", "HUNTER", "BERSERKER", "NECROM"}) {
            keys.emplace_back(Fill("curPoints{0}", hero), kAmount);
            for (const char* pattern : {"curSkill{0}_spd", "curSkill{0}_str", "curSkill{0}_spc"})
                keys.emplace_back(Fill(pattern, hero), kOption);
            for (const char* pattern : {"{0}_endurance", "{0}_strength", "{0}_agility", "{0}_intelegence"})
                keys.emplace_back(Fill(pattern, name), kAttributeLevel);
            for (const char* pet : {"dog", "lynx", "golem"}) {
                // The pet key holds a state from -1 to 1 rather than a level, so it needs a range
                // that reaches below zero.
                keys.emplace_back(pet + ToText(hero), Range{PetsDB::kOwned, PetsDB::kSelected});
                for (const char* suffix : {"_hp", "_dmg", "_def"})
                    keys.emplace_back(pet + ToText(hero) + suffix, kPetLevel);
            }
            ++hero;
        }
        return keys;
    }

    /// Gives every integer key of a profile a value of its own, as far as the range of its key allows.
    std::map<std::string, int> FillPreferences() {
        std::map<std::string, int> values;
        for (const auto& [key, range] : IntegerKeys()) {
            // The running count spreads the values and the modulo wraps them into the range. The
            // first key, money, gets 0 + 2 = 2 and the second gets 3. In a range from -1 to 1, a
            // count of 7 gives -1 + 9 % 3 = -1.
            const int value = range.least + (Count(values) + 2) % (range.most - range.least + 1);
            // Emplace keeps an entry that is already there and the stored value is what gets
            // written, so a key listed twice cannot leave the map and the preferences disagreeing.
            PrefStore::SetInt(key, values.emplace(key, value).first->second);
        }
        return values;
    }

    // Returns a copy of the record as the preferences stand now. GameDataToString() has to run
    // first because it brings DATA up to date; tests may then alter the copy freely.
    SavingDataClass Current() {
        save->GameDataToString();
        return *save->DATA;
    }

    Playtest game;
    Asset<SavingData> save;
    std::vector<std::pair<Log::Level, std::string>> log;
    // Declared after log because members are built in order and destroyed in reverse, so the
    // listener is gone before the vector it appends to.
    Log::Listener listener{
        [this](Log::Level level, std::string_view line) { log.emplace_back(level, line); }};
};

// Besides the integers, this covers text values and the date. Seven slots run from chest0 to
// chest6, so chest7 is left out, and a radiantToday of the wrong form is dropped.
TEST_F(Profile, SurvivesExportAndImportKeyForKey) {
    const std::map<std::string, int> values = FillPreferences();
    game.Run("pref chestSlots 7\npref chest6 меч:2\npref chest7 locked\npref pet5 lynx\npref radiantToday x");
    ASSERT_TRUE(save->CreateSave());
    PrefStore::DeleteAll();
    // The clock moves on after the export, so finding year 2025 and hour 12 afterwards shows that
    // the date came from the file and not from the current time.
    game.Run("calendar 2026-07-09 18:30");

    ASSERT_TRUE(save->LoadData());
    for (const auto& [key, value] : values) EXPECT_EQ(PrefStore::GetInt(key), value) << key;
    game.Run(R"(expect pref chestSlots == 7
        expect pref chest6 == меч:2
        expect pref pet5 == lynx
        expect unset chest7
        expect unset radiantToday
        expect pref year == 2025
        expect pref hour == 12)");
}

TEST_F(Profile, WhatTheGameItselfWritesComesBackEqualFromEveryStore) {
    using Pets = PetsDB::Pets;
    for (int hero = 0; hero < kClassCount; ++hero) {
        // A pet that is owned but not taken along holds -1; one never bought holds 0.
        PrefStore::SetInt("curChar", hero);
        // Choosing the lynx second leaves the dog owned but not selected, which yields the
        // negative state that is asserted further down.
        PetsDB::Select(Pets::dog);
        PetsDB::Select(Pets::lynx);
        PrefStore::SetInt(PetsDB::StatKey(Pets::lynx, PetsDB::Stat::hp), PetsDB::kMaxLevel - 1);
        HeroProgress::AddPoints(hero + 7);
        PrefStore::SetInt(HeroProgress::OptionKey(static_cast<CharacterClasses>(hero), 2), 2);
    }
    // Cycled over the equipment keys, so that small, three-digit and negative states all make the
    // trip.
    const int itemStates[] = {1, 3, 100 + 12, -12};
    int nth = 0;
    for (const std::string& key : save->itemsEquipment) PrefStore::SetInt(key, itemStates[nth++ % 4]);
    for (const std::string& key : save->heroes) PrefStore::SetInt(key, HeroProgress::kMaxSkillLevel);
    // The highest level of a building bought level by level, as the camp's buildings have.
    for (const std::string& key : save->buildings) PrefStore::SetInt(key, 100);
    // Replaces the 100 that the loop above gave to this building as well.
    PrefStore::SetInt("bld_boat", 6);
    game.Run("pref radiantToday 3:7:11\npref radiantQuest_DAY 366\npref money 1000000000");
    const SavingDataClass written = Current();
    // Guards the setup: without a negative value in the preferences, the comparisons below would
    // not cover that case.
    ASSERT_EQ(PrefStore::GetInt("dog0"), PetsDB::kOwned);

    std::map<std::string, int> before;
    for (const auto& [key, range] : IntegerKeys()) before[key] = PrefStore::GetInt(key);
    const auto restoredFrom = [&](const char* store) {
        for (const auto& [key, value] : before)
            EXPECT_EQ(PrefStore::GetInt(key), value) << key << ", " << store;
    };

    ASSERT_TRUE(save->CreateSave());
    const std::optional<SavingDataClass> exported = SavingData::GetDATA();
    ASSERT_TRUE(exported);
    EXPECT_EQ(ToJson(*exported), ToJson(written));
    // Emptied before the restore, so that a matching value can only have come from the export. The
    // cloud copy below is treated the same way.
    PrefStore::DeleteAll();
    ASSERT_TRUE(save->LoadData());
    restoredFrom("export");

    const std::optional<SavingDataClass> cloud = SavingDataClass::LoadFromCloud(ToJson(written));
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->questsDaily, "3:7:11");
    PrefStore::DeleteAll();
    save->LoadConfirm(*cloud);
    restoredFrom("cloud copy");

    // The third store is the preference file itself, written out and then loaded again from disk.
    ASSERT_TRUE(PrefStore::ManualySave());
    Preferences::Load(DataFolder::Root() + "/preferences");
    restoredFrom("preferences");
}

// The year is held at 9999 while the month is kept, so a date from year 10000 does not cost the
// player the whole export.
TEST_F(Profile, AClockPastTheLastYearStillWritesAnExportThatReadsBack) {
    game.Run("calendar 10000-02-03 04:05");
    ASSERT_TRUE(save->CreateSave());
    const std::optional<SavingDataClass> exported = SavingData::GetDATA();
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->date_year, 9999);
    EXPECT_EQ(exported->date_month, 2);
}

// Restoring a zero leaves an unset key unset, as the first check on rat shows. A key that already
// has a value is overwritten, so rat goes from 3 to 0 and skill_block from 9 to 1.
TEST_F(Profile, AFreshOneHasItsStartingSkillsAndRestoringItSpendsNoFirstKill) {
    const SavingDataClass fresh = Current();
    EXPECT_EQ(std::ranges::count(fresh.heroSkillsLvls, 1), 18);
    save->LoadConfirm(fresh);
    game.Run("expect unset rat");
    game.Run("pref rat 3\npref skill_block 9");
    save->LoadConfirm(fresh);
    game.Run("expect pref rat == 0\nexpect pref skill_block == 1");
}

// Lists may be shorter or longer than the profile's own. Entries that are present are restored,
// and keys beyond the end of a list keep their value, as bld_arch keeps its 5.
TEST_F(Profile, ARecordOfAnotherShapeRestoresWhatItHolds) {
    game.Run("pref chestSlots 40\npref bld_arch 5\npref WARRIOR_endurance 4");
    SavingDataClass record = Current();
    EXPECT_EQ(record.chestContent.size(), 15u);

    record.buildingsLvls = {3, 1};
    record.mobs.resize(500, 2);
    record.freeSkillPoints.clear();
    // Five endurance values for six classes are not applied, so WARRIOR_endurance stays at 4.
    record.attributes_End = {9, 9, 9, 9, 9};
    // One hero with one pet. The fourth number ends up in dog0_def.
    record.allPets = {{{{1, 2, 3, 4}}}};
    record.curPet = {"dog"};
    record.chestContent = {"a", "b"};
    save->LoadConfirm(record);
    EXPECT_EQ(record.guildLvl(), 4);
    game.Run(R"(expect pref bld_base == 3
        expect pref bld_arch == 5
        expect pref WARRIOR_endurance == 4
        expect pref dog0_def == 4
        expect pref chest1 == b
        expect unset chest2)");

    // With the sixth value the attributes are restored, and then even a strength list of one entry
    // sets its first class. A chestSize of 1 does not shrink the 40 slots already there.
    record.attributes_End.push_back(9);
    record.attributes_Str = {8};
    record.chestSize = 1;
    save->LoadConfirm(record);
    game.Run(
        "expect pref NECROM_endurance == 9\nexpect pref WARRIOR_strength == 8\nexpect pref chestSlots == 40");
}

TEST_F(Profile, AnyFailedFileOperationLeavesTheOldOrTheNewExportWhole) {
    for (const auto kind : {FileFailure::Kind::once, FileFailure::Kind::powerCut}) {
        // Fails the first file operation, then the second, and so on. The loop ends once nth is
        // larger than the number of operations a save makes, because then no failure happens.
        for (int nth = 1, failed = true; failed; ++nth) {
            PrefStore::SetInt("money", 1);
            ASSERT_TRUE(save->CreateSave());
            PrefStore::SetInt("money", 2);
            // Created after the first save, so that a whole export with gold 1 is in place before
            // anything fails.
            const FileFailure failure(nth, kind);
            const bool reported = static_cast<bool>(save->CreateSave());
            // Read before GetDATA(), so that only the operations of the save decide whether
            // another round is needed.
            failed = failure.Happened();
            const int gold = SavingData::GetDATA().value().gold;
            // New content is acceptable even when a failure was reported, since the failing step
            // may come after the new file is in place. Old content is acceptable only if the save
            // said it failed.
            EXPECT_TRUE(gold == 2 || (!reported && gold == 1)) << "operation " << nth;
        }
    }
}

// Values outside a range move to its nearest end and are not rejected. For cap_leather the largest
// int becomes 1100 and the smallest becomes -1000.
TEST_F(Profile, EveryRestoredValueKeepsToTheRangeOfItsKey) {
    struct Extreme {
        int value;
        std::map<std::string, int> expected;
    };
    const Extreme extremes[] = {
        {std::numeric_limits<int>::max(),
         {{"money", 1'000'000'000},
          {"skill_block", 25},
          {"bld_base", 1'000},
          {"WARRIOR_endurance", 50},
          {"dog0", 1},
          {"dog0_hp", 50},
          {"curSkill0_spd", 2},
          {"curPoints0", 1'000'000'000},
          {"cap_leather", 1'100},
          {"rat", 1'000'000'000}}},
        {std::numeric_limits<int>::min(),
         {{"money", 0},
          {"skill_block", 0},
          {"bld_base", 0},
          {"WARRIOR_endurance", 0},
          {"dog0", -1},
          {"dog0_hp", 0},
          {"curSkill0_spd", 0},
          {"curPoints0", 0},
          {"cap_leather", -1'000},
          {"rat", 0}}},
    };
    for (const auto& [value, expected] : extremes) {
        SavingDataClass record = Current();
        for (const auto& list : ProfileKeys::kLists) std::ranges::fill(record.*list.values, value);
        for (int SavingDataClass::*single :
             {&SavingDataClass::gold, &SavingDataClass::gems, &SavingDataClass::maxRaids,
              &SavingDataClass::defaultSkill_warrior1})
            record.*single = value;
        for (const auto& attribute : ProfileKeys::kAttributes)
            std::ranges::fill(record.*attribute.values, value);
        std::ranges::fill(record.freeSkillPoints, value);
        for (AllPets& pets : record.allPets)
            std::ranges::fill(pets.pets, PetData{value, value, value, value});
        // No slot count is expected below; the restore merely has to get through either extreme.
        record.chestSize = value;
        save->LoadConfirm(record);
        for (const auto& [key, held] : expected)
            EXPECT_EQ(PrefStore::GetInt(key), held) << key << " from " << value;
    }
}

// The export is taken from the fresh profile before the preferences are filled, so a restore that
// stops halfway would show up as a change from before.
TEST_F(Profile, ADamagedExportIsLoggedAndRestoresNothing) {
    const std::string exported = save->GameDataToString();
    FillPreferences();
    const std::string before = save->GameDataToString();
    // The first three are valid JSON without a usable record, and the fourth has text where a
    // number belongs. The replacement relies on the fresh profile having no gold.
    std::vector<std::string> damaged{"{}", "null", "[]", Replace(exported, R"("gold":0)", R"("gold":"x")")};
    // Each cut drops at least the closing brace; the first one, at size 0, is an empty file.
    for (std::size_t size = 0; size < exported.size(); size += 97)
        damaged.push_back(exported.substr(0, size));
    for (const std::string& text : damaged) {
        ASSERT_TRUE(Files::Write(SavingData::ExportPath(), text));
        EXPECT_FALSE(save->LoadData()) << text;
        EXPECT_EQ(log.back().first, Log::Level::Error);
        ASSERT_EQ(save->GameDataToString(), before);
    }

    // A changed digit still makes a record; whatever does not must change nothing.
    std::mt19937 random(1);
    save->loadMe = true;
    for (int round = 0; round < 300; ++round) {
        // Taken anew each round, because a mutation that still reads as a record does change the
        // profile. The fixed seed makes every run try the same mutations.
        const std::string kept = save->GameDataToString();
        const bool restored = save->StringToGameData(Mutated(exported, random));
        ASSERT_TRUE(restored || save->GameDataToString() == kept);
    }
}

TEST_F(Profile, AnExportOfTheLargestAllowedSizeIsReadAtOnceAndALargerOneRefused) {
    // 4 << 20 is 4194304 bytes, and the eighth used for comparison is 524288.
    constexpr int kLargest = 4 << 20;
    constexpr int kShare = 8;
    const auto exportOf = [&](int size) {
        SavingDataClass record = Current();
        // Each entry takes seven digits and a comma, 8 bytes, so size / 9 entries fill about eight
        // ninths of the text and leave room for the other fields. Spaces then pad it to the exact
        // size.
        record.mobs.resize(size / 9, 1'000'000);
        std::string text = ToJson(record);
        // If the record were already longer, the resize below would cut the JSON instead of
        // padding it.
        EXPECT_LT(text.size(), std::size_t(size));
        text.resize(size, ' ');
        return text;
    };
    const std::string text = exportOf(kLargest), share = exportOf(kLargest / kShare);
    // A reader whose time grows with the square of the length needs minutes for it. An eighth of it is the
    // yardstick, and the quickest of several reads counts, so that a busy machine cannot decide the test.
    const auto secondsToRead = [](const std::string& exported) {
        EXPECT_TRUE(Files::Write(SavingData::ExportPath(), exported));
        // The clock starts after the write, so only reading and parsing are measured.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(SavingData::GetDATA());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double quickestShare = 1e9, quickestWhole = 1e9;
    for (int round = 0; round < 3; ++round) {
        quickestShare = std::min(quickestShare, secondsToRead(share));
        quickestWhole = std::min(quickestWhole, secondsToRead(text));
    }
    // Linear reading takes about 8 times as long as the eighth, and quadratic reading about 64
    // times. The limit of 3 * 8 = 24 times lies between them, and the 0.05 s absorbs noise when
    // both times are tiny.
    EXPECT_LT(quickestWhole, 3 * kShare * quickestShare + 0.05)
        << quickestWhole << " s for all, " << quickestShare << " s for an eighth";

    // A single extra space is enough to pass the limit, although the JSON itself is still valid.
    ASSERT_TRUE(Files::Write(SavingData::ExportPath(), text + ' '));
    EXPECT_FALSE(SavingData::GetDATA());
    EXPECT_EQ(log.back().first, Log::Level::Error);
}

TEST_F(Profile, TheExportCarriesAChecksumThatAnOlderExportLacks) {
    FillPreferences();
    ASSERT_TRUE(save->CreateSave());
    const std::string exported = *Files::Read(SavingData::ExportPath());
    const std::string before = save->GameDataToString();
    EXPECT_TRUE(save->LoadSavingDataClas());

    std::string flipped = exported;
    // Turns the o of the field name into an n. The text is still well-formed JSON, so it takes the
    // checksum to notice the change.
    flipped[flipped.find("heroSkillsLvls") + 3] ^= 1;
    ASSERT_TRUE(Files::Write(SavingData::ExportPath(), flipped));
    EXPECT_FALSE(save->LoadData());
    EXPECT_EQ(log.back().first, Log::Level::Error);
    EXPECT_EQ(save->GameDataToString(), before);

    // Cuts from the checksum to the end and closes the object again, which works because the
    // checksum is the last member. An export without one must still load.
    const std::string older = exported.substr(0, exported.rfind(R"(,"checksum")")) + "}";
    ASSERT_TRUE(Files::Write(SavingData::ExportPath(), older));
    EXPECT_EQ(SavingData::GetDATA().value().gold, FromJson<SavingDataClass>(older).value().gold);
    EXPECT_TRUE(save->LoadData());
}

// The first attempt is refused, asks for the permission and writes no file; the second one then
// succeeds.
TEST_F(Profile, WithoutThePermissionAnExportOnlyAsksForIt) {
    StoragePermission::Deny(true);
    EXPECT_FALSE(save->CreateSave());
    EXPECT_FALSE(Files::Exists(SavingData::ExportPath()));
    EXPECT_TRUE(save->CreateSave());
}

TEST_F(Profile, TheSavedGameCarriesItAndAFailedWriteIsNoSuccess) {
    const auto success = std::pair(Log::Level::Info, std::string("Cloud save success!"));
    GamesService::SignIn();
    game.Run("wait 0.1\npref gems 12");
    {
        // The failure lasts until the end of this block, so the second save runs undisturbed.
        const FileFailure failure(1, FileFailure::Kind::powerCut);
        save->SaveDataCloud();
        game.Wait(0.1f);
    }
    // Set after a failed save too, so it tells that the attempt has ended and not that it worked.
    // The log line is what marks success.
    EXPECT_TRUE(save->saveComplete);
    EXPECT_FALSE(Contains(log, success));
    save->SaveDataCloud();
    game.Run("wait 0.1\npref gems 0");
    EXPECT_TRUE(Contains(log, success));

    // Fetching alone must leave the preferences as they are, so gems stays at 0. Only
    // LoadDataCloud() applies the copy and brings back 12.
    save->GetDATA_Cloud();
    game.Run("wait 0.1\nexpect pref gems == 0");
    EXPECT_TRUE(save->isCloudDataLoaded);
    save->LoadDataCloud(true);
    game.Run("wait 0.1\nexpect pref gems == 12");
}

TEST_F(Profile, TheTitleOffersTheExportToANewPlayer) {
    game.Run("pref bld_base 4\npref money 321");
    ASSERT_TRUE(save->CreateSave());
    // Without any preferences the player counts as new, while the export file remains for the
    // title to offer.
    PrefStore::DeleteAll();
    game.Run(R"(start mainMenu
        wait ready Language/English
        click Language/English
        wait ready LocalSave/Yes
        expect texts fit
        click LocalSave/Yes
        wait scene base
        expect pref money == 321)");
}

TEST_F(Profile, TheContentCheckNamesWhatSavesWouldLose) {
    // Takes the first key out of each list, so the content still uses four keys that a save would
    // no longer carry. The check has to name each of them.
    for (SavingData::Keys* keys : {&save->buildings, &save->heroes, &save->itemsEquipment, &save->mobs})
        keys->erase(keys->begin());
    const std::string problems = Join(CheckContent(), "\n");
    for (const char* key : {"'bld_base'", "'skill_spdAtck'", "'cap_leather'", "'rat'"})
        EXPECT_THAT(problems, testing::HasSubstr(key));
}

using SaveEditor = Profile;

TEST_F(SaveEditor, EveryPageShowsTheFileAndWritesBackWhatWasChanged) {
    const std::map<std::string, int> values = FillPreferences();
    ASSERT_TRUE(save->CreateSave());
    // Gems is changed after the export, so the 5 in the field shows that it follows the
    // preference, while the rows below show the values of the file.
    game.Run("pref lang 1\npref gems 5\nstart _saveEditor\nwait ready Save");
    SaveGenerator_Manager& editor = *SaveGenerator_Manager::Instance;
    EXPECT_EQ(editor.gemsField->GetText(), "5");
    for (int page = 0; page < 7; ++page) {
        editor.dropdown->SetValue(page);
        game.Run("wait 0.1\nexpect texts fit");
        ASSERT_FALSE(editor.items.empty());
        for (const auto& row : editor.items)
            EXPECT_EQ(row->textField->GetText(), ToText(values.at(row->key)));
    }
    // The last page lists the pets: 6 heroes times 3 pets times 4 keys makes 72 rows.
    EXPECT_EQ(editor.items.size(), 72u);

    game.Run("click Reset");
    // Reset changes only the fields on the page; the preference keeps its value until Save is
    // clicked.
    EXPECT_EQ(PrefStore::GetInt("golem5_def"), values.at("golem5_def"));
    game.Run("click Save\nexpect pref golem5_def == 0");
    // The level stored under golem5_def is held in the spd member of the record, for hero 5 and
    // pet 2.
    EXPECT_EQ(SavingData::GetDATA()->allPets[5].pets[2].spd, 0);
    EXPECT_EQ(SavingData::GetDATA()->gems, 5);
}

TEST_F(SaveEditor, AnOlderFileHasFewerRowsAndABadFieldStoresNothing) {
    SavingDataClass older = Current();
    older.buildingsLvls = {2, 3};
    older.allPets.clear();
    ASSERT_TRUE(Files::Write(SavingData::ExportPath(), ToJson(older)));
    game.Run("pref bld_arch 8\nstart _saveEditor\nwait ready Save");
    SaveGenerator_Manager& editor = *SaveGenerator_Manager::Instance;
    // One row for each building the file holds, and none for bld_arch, which therefore keeps its 8
    // when the page is saved.
    ASSERT_EQ(editor.items.size(), 2u);

    // One field that is not a number stops the whole save: bld_base stays unset although its own
    // row is valid, and the status names the key at fault.
    editor.items[1]->textField->SetText("3x");
    game.Run("click Save\nexpect unset bld_base\nexpect text Status bld_war");
    editor.items[1]->textField->SetText("4");
    game.Run("click Save\nexpect pref bld_base == 2\nexpect pref bld_war == 4\nexpect pref bld_arch == 8");
}

}  // namespace
}  // namespace gm
