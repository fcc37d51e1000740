/*
 * Turns one page of the profile record into editable rows and collects the edited numbers again.
 * LoadFunction reads the file into the profile's DATA, RowsOf picks the rows for the chosen page,
 * and a SaveGenerator_Item is created for each. An edit travels back from the item to
 * SetAsNotSaved through the manager's Instance, which therefore has to be set before a field
 * changes. SaveFunction ends by calling LoadFunction, so a save also rebuilds the rows.
 */
#include "game/saving/save_generator_manager.h"

#include "engine/gui/gui.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/saving/profile_keys.h"

namespace gm {
namespace {

using namespace ProfileKeys;

constexpr Color kChanged{0.4f, 1, 0.4f};
// Marks the controls that SetAsNotSaved warns about: LoadFunction destroys the rows, and unsaved
// edits go with them.
constexpr Color kWouldDiscard{1, 0.4f, 0.4f};

struct Row {
    std::string key;
    int value;
    std::string prefix;
};

/// The first pages; those of the attributes and the pets follow.
constexpr std::pair<KeyList, const char*> kListPages[] = {
    {kBuildings, ""}, {kSkills, ""}, {kLocations, "locations_"}, {kUsables, "trash_"}, {kEquipment, "item_"}};

// A value that an older file lacks gets no row, so that a save leaves its key alone.

std::vector<Row> ListRows(const SavingData& profile, const KeyList& list, const char* prefix) {
    const SavingData::Keys& keys = profile.*list.keys;
    // DATA must hold a record here; LoadFunction returns before it calls RowsOf when the load
    // fails.
    const SavingDataClass::Values& values = *profile.DATA.*list.values;
    std::vector<Row> rows;
    // Keys and values are paired by index and the shorter list sets the limit: 12 keys with 10
    // values give rows 0 to 9.
    for (int i = 0; i < std::min(Count(keys), Count(values)); ++i)
        rows.push_back({keys[i], values[i], prefix});
    return rows;
}

// Goes class by class so that a hero's attributes stand together, although the record keeps one
// list per attribute, indexed by class.
std::vector<Row> AttributeRows(const SavingDataClass& record) {
    std::vector<Row> rows;
    for (int index = 0; index < kClassCount; ++index) {
        const auto hero = static_cast<CharacterClasses>(index);
        for (const AttributeList& list : kAttributes) {
            if (!HasIndex(record.*list.values, index)) continue;
            rows.push_back({HeroProgress::AttributeKey(hero, list.attribute), (record.*list.values)[index],
                            EnumName(hero) + " " + list.abbreviation + ":"});
        }
    }
    return rows;
}

std::vector<Row> PetRows(const SavingDataClass& record) {
    std::vector<Row> rows;
    for (int index = 0; index < std::min(kClassCount, Count(record.allPets)); ++index) {
        const std::vector<PetData>& pets = record.allPets[index].pets;
        const std::string hero = EnumName(static_cast<CharacterClasses>(index));
        for (int kind = 0; kind < std::min(PetKinds(), Count(pets)); ++kind) {
            // The suffix also makes the title: "_hp" gives the class name and " hp", while the
            // empty suffix leaves the class name alone.
            for (const PetValue& part : kPetValues)
                rows.push_back({PetKey(kind, index, part), pets[kind].*part.value,
                                hero + Replace(part.suffix, "_", " ")});
        }
    }
    return rows;
}

// Pages 0 to 4 come from kListPages, page 5 shows the attributes and a higher one the pets, so the
// dropdown's options must keep this order.
std::vector<Row> RowsOf(const SavingData& profile, int page) {
    if (HasIndex(kListPages, page)) return ListRows(profile, kListPages[page].first, kListPages[page].second);
    return page == Count(kListPages) ? AttributeRows(*profile.DATA) : PetRows(*profile.DATA);
}

void Tint(const Component& control, Color color) {
    control.Get<Image>()->color = color;
}

}  // namespace

REGISTER_COMPONENT(SaveGenerator_Item, Component)
REGISTER_COMPONENT(SaveGenerator_Manager, Component)

void SaveGenerator_Item::UpdateItem(const std::string& newKey, int value, const std::string& prefix) {
    UpdateItem_CustomTitle(newKey, value, Texts::Has(prefix + newKey) ? Tr(prefix + newKey) : prefix);
}

void SaveGenerator_Item::UpdateItem_CustomTitle(const std::string& newKey, int value,
                                                const std::string& name) {
    key = newKey;
    title->text = fmt::format("{} ({})", name, key);
    // Uses the quiet setter because a value just loaded is no edit and should not go through
    // OnChangeValue.
    textField->SetTextQuietly(ToText(value));
    Tint(*textField, Color::kWhite);
}

void SaveGenerator_Item::OnChangeValue() {
    Tint(*textField, kChanged);
    SaveGenerator_Manager::Instance->SetAsNotSaved();
}

void SaveGenerator_Manager::OnStart() {
    // Must come before LoadFunction, which calls SetLanguage and so applies whatever the dropdown
    // shows. A stored language other than Russian selects entry 1, English.
    dropdownLang->SetValueQuietly(PrefStore::GetInt(pref::kLang) == ToInt(Language::russian) ? 0 : 1);
    // Without a file yet, a save must not take these two for empty.
    ShowCounters();
    LoadFunction();
}

void SaveGenerator_Manager::ShowCounters() {
    coinsField->SetTextQuietly(ToText(PrefStore::GetInt(pref::kMoney)));
    gemsField->SetTextQuietly(ToText(PrefStore::GetInt(pref::kGems)));
}

void SaveGenerator_Manager::LoadFunction() {
    SetLanguage();
    const Asset<SavingData> profile = SavingData::Profile();
    // A failed load stops before anything is cleared, so the rows and their edits stay as they
    // were.
    if (!profile->LoadSavingDataClas()) return status->SetKey("saveEditor_noFile");

    status->SetKey("saveEditor_loaded");
    Tint(*BtnLoad, Color::kWhite);
    Tint(*BtnSave, Color::kWhite);
    Tint(*dropdown, Color::kWhite);
    ShowCounters();
    // The list has to be emptied along with the objects, because SaveFunction reads a key and a
    // field from each entry.
    items.clear();
    ItemParent->DestroyChildren();
    for (const Row& row : RowsOf(*profile, dropdown->GetValue()))
        items.emplace_back(Scene::CreateUnder(ItemTemplate, ItemParent))
            ->UpdateItem(row.key, row.value, row.prefix);
}

void SaveGenerator_Manager::SaveFunction() {
    std::vector<std::pair<std::string, Ref<TextField>>> fields{{pref::kMoney, coinsField},
                                                               {pref::kGems, gemsField}};
    for (const Ref<SaveGenerator_Item>& item : items) fields.emplace_back(item->key, item->textField);
    for (const auto& [key, field] : fields) {
        if (ParseInt(field->GetText())) continue;
        status->text = Fill(Tr("saveEditor_notANumber"), key);
        return field->Focus();
    }

    // The loop above has already parsed each of these texts, so the optional holds a number when
    // it is dereferenced.
    for (const auto& [key, field] : fields) PrefStore::SetInt(key, *ParseInt(field->GetText()));
    PrefStore::ManualySave();
    const FileResult written = SavingData::Profile()->CreateSave();
    LoadFunction();
    // Set after LoadFunction, which writes its own status and would otherwise hide how the save
    // went.
    status->text = written ? Tr("saveEditor_saved") : written.error;
}

void SaveGenerator_Manager::ResetAllFuntion() {
    // Uses SetText, not the quiet setter, so that the zeros count as edits. Coins and gems are not
    // in items and keep their values, and nothing is stored before SaveFunction.
    for (const Ref<SaveGenerator_Item>& item : items) item->textField->SetText("0");
}

void SaveGenerator_Manager::SetLanguage() {
    Texts::SetLanguage(dropdownLang->GetValue() == 0 ? Language::russian : Language::english);
}

void SaveGenerator_Manager::SetAsNotSaved() {
    Tint(*dropdown, kWouldDiscard);
    Tint(*BtnLoad, kWouldDiscard);
    Tint(*BtnSave, kChanged);
    status->SetKey("saveEditor_changed");
}

}  // namespace gm
