/*
 * Fills the right panel with buttons for the current tab and keeps the chosen tile, object and
 * brush size in step with them. SelectTab rebuilds the panel, a button's click goes to SelectTile
 * or SelectObject by index, and both end in UpdateBrush and UpdateCursorIndicator. The shared rule
 * is that `tempButtons[i]` stands for `sortedList()[i]` on the tile tab and for `objects[i]` on
 * the others, so buttons and lists have to change together.
 */
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/in_editor_console.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/editor/in_editor_system.h"
#include "game/mobs/mob.h"
#include "game/ui/tip_on_select.h"

namespace gm {
namespace {

constexpr float kTipWidth = 210;

/// A creature's first sprite is its shadow, so it shows its portrait instead.
Asset<Picture> IconOf(const SceneObject& thing) {
    if (const Ref<Mob> mob = thing.Get<Mob>()) return mob->icon;
    return thing.GetInChildren<Sprite>(Search::All)->image;
}

// A mob is named by its `creatureID`, so its object name does not matter here; another thing
// called "Chest" gives "editor_thing_Chest".
std::string NameKeyOf(const SceneObject& thing) {
    const Ref<Mob> mob = thing.Get<Mob>();
    return mob ? "mobName_" + mob->creatureID : "editor_thing_" + thing.name;
}

// An index that fits no button, such as -1, leaves the whole row grey.
void HighlightOne(const std::vector<Ref<Button>>& buttons, int chosen) {
    for (int i = 0; i < Count(buttons); ++i) {
        Highlight(*buttons[i], i == chosen, i == chosen ? Color::kWhite : Color::kGrey);
    }
}

}  // namespace

void InEditor_Manager::SelectTab(int index) {
    // The choice belongs to the old tab's list and is dropped only on a real change of tab.
    if (static_cast<Tabs>(index) != currentTab) {
        DrawedTile = nullptr;
        DrawedObject = {};
    }
    // Set before the panel is drawn, as DrawRightPanel and HighlightPalette both go by it.
    currentTab = static_cast<Tabs>(index);
    HighlightOne(AllTabs, index);
    for (int i = 0; i < Count(TabsBody); ++i) TabsBody[i]->SetActive(i == index);
    DrawRightPanel();
    UpdateCursorIndicator();
}

void InEditor_Manager::DrawRightPanel() {
    switch (currentTab) {
        case Tabs::Tiles: GenerateTileButtons(); return SwitchBrushSize(-1);
        case Tabs::Objects: return DD_ChangeObjectTab(static_cast<int>(ObjectTabs::System));
        case Tabs::Creatures: return DD_ChangeCreaturesTab(static_cast<int>(CreaturesTabs::Catacombs));
        // This tab has no palette; stale buttons left in the list would be matched against
        // `objects` by HighlightPalette.
        case Tabs::Something: return tempButtons.clear();
    }
}

Button& InEditor_Manager::AddPaletteButton(SceneObject& holder, const std::string& id, Asset<Picture> icon,
                                           const std::string& nameKey) {
    Button& button = *tempButtons.emplace_back(Scene::CreateUnder(paletteButtonTemplate, &holder));
    button.object->name = "Pick_" + id;
    IconOn(button).image = std::move(icon);
    TipOnSelect& tip = *button.object->Add<TipOnSelect>();
    // Both languages are stored in the tip, not just the current one.
    tip.text_EN = Texts::In(Language::english, nameKey);
    tip.text_RU = Texts::In(Language::russian, nameKey);
    tip.left = true;
    tip.customSize.x = kTipWidth;
    return button;
}

void InEditor_Manager::GenerateTileButtons() {
    DestroyChildsAfter(*TileButtonParent, 0);
    tempButtons.clear();
    for (int i = 0; i < Count(sortedList()); ++i) {
        const InEditor_Tile& tile = *sortedList()[i];
        const std::string id(LastSegment(tile.Key()));
        AddPaletteButton(*TileButtonParent, id, tile.GetTileIcon(), "editor_" + id)
            .onClick.Listen(this, [this, i] { SelectTile(i); });
    }
}

void InEditor_Manager::GenerateThingButtons(const Templates& things, SceneObject& holder) {
    // The click handlers hold only an index, so they need `objects` to stay the list these buttons
    // were made from.
    objects = things;
    DestroyChildsAfter(holder, 0);
    tempButtons.clear();
    for (int i = 0; i < Count(objects); ++i) {
        const SceneObject& thing = *objects[i];
        AddPaletteButton(holder, thing.name, IconOf(thing), NameKeyOf(thing)).onClick.Listen(this, [this, i] {
            SelectObject(i);
        });
    }
    // -1 fits no entry, which clears the chosen object and its ghost and repaints the new buttons.
    SelectObject(-1);
}

void InEditor_Manager::DD_ChangeObjectTab(int index) {
    // The order has to follow `ObjectTabs`, whose number is the index. A number out of range falls
    // back to the first group.
    const Templates* groups[] = {&ObjectsSystem, &ObjectsContainers, &ObjectsEnvironment, &ObjectsLighting};
    objectGroups->SetValueQuietly(index);
    GenerateThingButtons(HasIndex(groups, index) ? *groups[index] : ObjectsSystem, *ObjButtonParent);
}

void InEditor_Manager::DD_ChangeCreaturesTab(int index) {
    const Templates* groups[] = {&MobsCatacombs, &MobsCrypt, &MobsPrison, &MobsTomb};
    creatureGroups->SetValueQuietly(index);
    GenerateThingButtons(HasIndex(groups, index) ? *groups[index] : MobsCatacombs, *CreaturesButtonParent);
}

void InEditor_Manager::SelectTile(int index) {
    GV_Editor::Log(Fill(Tr("editor_log_tile"), index));
    if (!HasIndex(sortedList(), index)) return;
    // The new-map dialog's picker calls this from any tab.
    if (currentTab != Tabs::Tiles) SelectTab(static_cast<int>(Tabs::Tiles));

    // Picking the chosen tile again drops it.
    DrawedTile = DrawedTile == sortedList()[index] ? nullptr : sortedList()[index];
    if (!DrawedTile) {
        SwitchBrushSize(-1);
    } else if (currentBrushSize == BrushSizes::_disabled) {
        SwitchBrushSize(0);
    }
    UpdateBrush();
    UpdateCursorIndicator();
}

void InEditor_Manager::SwitchBrushSize(int index) {
    Log::Info("br index: {}", index);
    // Pressing the active size switches it off. The ghost is removed here because UpdateBrush is
    // not called for -1.
    if (index >= 0 && static_cast<BrushSizes>(index) == currentBrushSize) {
        DestroyChildsAfter(*brushParent, 0);
        index = -1;
    }
    HighlightOne(brushButtons, index);
    // Must be set before SelectTile(0): that call switches on size 0 if it finds the brush
    // disabled, which would replace the size asked for.
    currentBrushSize = static_cast<BrushSizes>(index);
    if (index >= 0) DrawedTile ? UpdateBrush() : SelectTile(0);
}

void InEditor_Manager::SelectObject(int index) {
    // Choosing the current object again, or an index outside the list, leaves nothing chosen.
    DrawedObject = HasIndex(objects, index) && objects[index] != DrawedObject ? objects[index] : nullptr;
    UpdateBrush();
    UpdateCursorIndicator();
}

// Leaves the ghost and the tool buttons as they are; the caller follows with
// UpdateCursorIndicator, which refreshes both.
void InEditor_Manager::EnableCursorMod() {
    DrawedTile = nullptr;
    DrawedObject = {};
    SwitchBrushSize(-1);
    ChangeSelectionMod(SelectionMods::_None);
}

void InEditor_Manager::UpdateCursorIndicator() {
    InEditor_System::Instance->ShowTools();
    HighlightPalette();
    // Brush and selection exclude each other: cursor mode removes the ghost, any other mode
    // empties the selection.
    if (CursorMod()) {
        DestroyChildsAfter(*brushParent, 0);
    } else {
        Cursor_SelectObject({});
    }
}

void InEditor_Manager::HighlightPalette() {
    for (int i = 0; i < Count(tempButtons); ++i) {
        const bool isTile = currentTab == Tabs::Tiles;
        const bool chosen = isTile ? sortedList()[i] == DrawedTile : objects[i] == DrawedObject;
        const Color resting = !isTile                     ? Color::kGrey
                              : sortedList()[i]->IsWall() ? tileBtnBG_Wall
                                                          : tileBtnBG_Floor;
        Highlight(*tempButtons[i], chosen, chosen ? tileBtnBG_Selected : resting);
    }
}

}  // namespace gm
