#pragma once

#include "engine/core.h"

namespace gm {

class Button;
class Dropdown;
class Text;
class TextField;

/// One preference on a page of the save editor.
class SaveGenerator_Item : public Component {
public:
    Ref<Text> title;
    Ref<TextField> textField;
    FIELDS(title, textField)
    REQUIRED(title, textField)
    METHODS(OnChangeValue)

    std::string key;

    /// The title is the text "prefix + key" where there is one, and otherwise the prefix.
    void UpdateItem(const std::string& newKey, int value, const std::string& prefix);
    void UpdateItem_CustomTitle(const std::string& newKey, int value, const std::string& name);
    void OnChangeValue();
};

/// The developers' save editor: it shows the export file page by page, and writes changes to the preferences
/// and then to the file.
class SaveGenerator_Manager : public Component {
public:
    static inline Ref<SaveGenerator_Manager> Instance;

    Ref<SaveGenerator_Item> ItemTemplate;
    Ref<SceneObject> ItemParent;
    /// The page, and the language with Russian first.
    Ref<Dropdown> dropdown, dropdownLang;
    Ref<Button> BtnSave, BtnLoad;
    Ref<TextField> coinsField, gemsField;
    /// Says how the last load or save went.
    Ref<Text> status;
    FIELDS(ItemTemplate, ItemParent, dropdown, dropdownLang, BtnSave, BtnLoad, coinsField, gemsField, status)
    REQUIRED(ItemTemplate, ItemParent, dropdown, dropdownLang, BtnSave, BtnLoad, coinsField, gemsField,
             status)
    METHODS(LoadFunction, SaveFunction, ResetAllFuntion, SetLanguage, SetAsNotSaved)

    std::vector<Ref<SaveGenerator_Item>> items;

    void OnCreated() override { Instance = this; }
    void OnStart() override;

    void LoadFunction();
    /// Stores nothing unless every field holds a whole number.
    void SaveFunction();
    void ResetAllFuntion();
    void SetLanguage();
    void SetAsNotSaved();

private:
    void ShowCounters();
};

}  // namespace gm
