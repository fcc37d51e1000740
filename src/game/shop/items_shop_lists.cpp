// The shop's lists: kit goods, equipment and pets.

#include "engine/gui/gui.h"
#include "game/base/pets_db.h"
#include "game/combat/controller.h"
#include "game/core/pref_store.h"
#include "game/items/items_data_base.h"
#include "game/mobs/mob.h"
#include "game/shop/items_shop_manager.h"
#include "game/shop/shop_parts.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

using ShopTabs = ItemsShopManager::ShopTabs;

// Tints an icon to a dark shape, so that a piece not yet found shows its outline but not its look.
constexpr Color kUnknownIconColor{0, 0, 0, 0.75f};
/// The view radius of a bare head.
constexpr float kPlainSight = 4;

// Copies the handles into one list of the common item type, so that the caller needs no case for
// each kind of goods. A tab other than the artifacts and the passives yields the usables.
std::vector<Asset<SO_Item>> GoodsOf(ShopTabs tab, const ItemsDataBase& catalogue) {
    if (tab == ShopTabs::Artifacts) return {catalogue.artifactItems.begin(), catalogue.artifactItems.end()};
    const auto& usables = tab == ShopTabs::Passives ? catalogue.passiveItems : catalogue.usableItems;
    return {usables.begin(), usables.end()};
}

/// The equipment list sets its count apart with a colon, the other lists with a blank.
std::string FoundNote(std::string_view separator, int found, int total) {
    return Fill("{0}{1}{2} {3} {4}", Tr("ui_itemFoundedAll"), separator, found, Tr("_outOf_CAPS"), total);
}

std::string Figure(std::string_view captionKey, const std::string& value) {
    return Tr(captionKey) + ": " + value;
}

// Only adds the sign: a caller that holds a fraction multiplies it by 100 first.
std::string Percent(float value) {
    return ShortText(value, 2) + "%";
}

// The order of the cases matters. Artifacts go first, as their text comes from their first effect,
// or is empty without one. What remains at the end has to be an `SO_ItemUsable` with an effect,
// because that cast is used unchecked.
std::string DescribeGood(const Asset<SO_Item>& item) {
    if (const Asset<SO_ItemTrash> artifact = item.As<SO_ItemTrash>()) {
        if (artifact->ArtEffects.empty()) return "";
        const ItemEffectArtifact& effect = *artifact->ArtEffects.front();
        // The effect's text is a pattern, and its value is put in the placeholder.
        return Fill(Texts::Pick(effect.Descr_EN, effect.Descr_RU), effect.value);
    }
    // The English text decides for both languages whether a short description exists.
    if (!item->DescriptionEN_short.empty())
        return Texts::Pick(item->DescriptionEN_short, item->DescriptionRU_short);
    return item.As<SO_ItemUsable>()->effect->Description();
}

std::string DescribeWeapon(const SO_ItemWeapon& weapon) {
    // A `SpeedAttack` of 0.5 is shown as "+25%". A negative number brings its own sign, and zero
    // gets none.
    const float speed = weapon.SpeedAttack() * 50;
    return Figure("itemStats_weaponDamage", Fill("{0}-{1}", weapon._damageMin, weapon._damageMax)) + ",  " +
           Figure("itemStats_weaponSpeed", (speed > 0 ? "+" : "") + Percent(speed)) + "\n" +
           Figure("itemStats_critical", ToText(weapon.CriticalChance) + "%");
}

/// Each class reads an off-hand item's two numbers in its own way.
std::string DescribeOffHand(const SO_ItemShield& item) {
    const std::string bonus = "+" + ToText(item.Armor);
    const std::string share = Percent(item.DamageDefence * 100);
    // The current hero's class picks the wording, not anything in the item. An `Armor` of 4 is
    // "+4" defence for a warrior, "+4" mana for a wizard and "+4" damage in the default case.
    switch (HeroProgress::CurrentClass()) {
        case CharacterClasses::WARRIOR:
            return Figure("itemStats_armorDefence", bonus) + "\n" +
                   Figure("itemStats_shieldDamageDefence", "+" + share);
        case CharacterClasses::WIZARD:
            // The share that a warrior sees as a gain is shown to a wizard with a minus, as a cut.
            // A `DamageDefence` of 0.2 reads "-20%" here.
            return Figure("itemStats_maxMana", bonus) + "\n" + Figure("itemStats_manaMod", "-" + share);
        case CharacterClasses::NECROM: return Texts::Pick(item.DescriptionEN, item.DescriptionRU);
        default: return Figure("itemStats_weaponDamage", bonus);
    }
}

// Each cast narrows what is left. After weapons and off-hand items the piece must be an
// `SO_ItemArmor`, and after helmets an `SO_ItemBody`; both are used unchecked, so a new kind of
// equipment needs its own case before them.
std::string DescribeEquipment(const Asset<SO_ItemEquip>& piece) {
    if (const auto weapon = piece.As<SO_ItemWeapon>()) return DescribeWeapon(*weapon);
    if (const auto offHand = piece.As<SO_ItemShield>()) return DescribeOffHand(*offHand);
    const std::string armour =
        Figure("itemStats_armorDefence", "+" + ToText(piece.As<SO_ItemArmor>()->Armor)) + "\n";
    // The helmet's radius is given relative to a bare head: 5 is 5 / 4 * 100 = 125%.
    if (const auto helmet = piece.As<SO_ItemHead>())
        return armour + Figure("itemStats_helmetView", Percent(helmet->FOW_main / kPlainSight * 100));
    return armour + Figure("itemStats_weaponSpeed", Percent(piece.As<SO_ItemBody>()->Speed));
}

// A template, so that it accepts any indexed list whose elements lead to an `ItemEffect`.
template <class Effects>
void ShowEffects(BuyButton& entry, const Effects& effects) {
    // Effects beyond the entry's icon slots are not shown, and slots beyond the effects are left
    // as they are.
    for (int i = 0; i < std::min(Count(effects), Count(entry.effects)); ++i) {
        const ItemEffect& effect = *effects[i];
        // The buff's icon needs both the flag and a buff; with either missing the effect's own
        // icon is used.
        entry.effects[i]->image =
            effect.UseEffectDescription && effect.effectBuff ? effect.effectBuff->icon : effect.Icon;
        SetShown(entry.effects[i], true);
    }
}

}  // namespace

void ItemsShopManager::ClearList() {
    SceneObject& list = *ScrollShop->content->object;
    // Destruction waits for the end of the frame, and the layout must not count them until then.
    for (SceneObject* entry : list.Children()) entry->SetActive(false);
    list.DestroyChildren();
}

// The entry comes back with its name and its press handler only. The caller has to fill in the
// texts, the icon and the price or state.
Ref<BuyButton> ItemsShopManager::AddEntry(const std::string& name, std::function<void()> onPress) {
    const Ref<BuyButton> entry = Scene::CreateUnder(BuyButtonGO, ScrollShop->content->object);
    entry->object->name = name;
    entry->Get<Button>()->onClick.Listen(this, std::move(onPress));
    return entry;
}

// Focus goes to the first entry that can be pressed, so the prices and states must be set before
// this is called. With no such entry the focus is cleared rather than left on something outside
// the list.
void ItemsShopManager::GamepadShopSelection() {
    for (const Ref<Button>& entry : ScrollShop->content->object->GetAllInChildren<Button>()) {
        if (entry->interactable) return entry->Focus();
    }
    Interface::SetFocus(nullptr);
}

void ItemsShopManager::ListKitGoods() {
    ClearList();
    const std::vector<Asset<SO_Item>> goods = GoodsOf(tab, *SO_ItemsDB);
    int found = 0;
    for (const Asset<SO_Item>& item : goods) {
        if (tab == ShopTabs::Artifacts) Log::Info("Item {} : {}", item->Name, PrefStore::GetInt(item->Name));
        // Goods not yet found are left out of the list but stay in the total: 7 found of 12 gives
        // 7 entries and a note with both numbers. Equipment is treated otherwise, as
        // `ListEquipment` shows such pieces as closed.
        if (!ShopStock::IsFound(*item)) continue;
        ++found;
        // The handler keeps its own copy of the handle, since it runs long after this loop has
        // ended.
        BuyButton& entry = *AddEntry(item->Name, [this, item] { BuyItemButton(item); });
        entry.Title->text = item->Title() + (tab == ShopTabs::Usables ? "" : " <color=grey>(1/1)</color>");
        entry.Description->text = DescribeGood(item);
        entry.Icon->image = item->Icon;
        // An item that the kit cannot take still shows its price, but its button is off even when
        // the gems suffice.
        entry.ShowPrice(ShopStock::GemPrice(*item), stock.CanTake(*item));
    }
    BuyGemsAdsWarn->text = FoundNote(" ", found, Count(goods));
}

void ItemsShopManager::ShowEquipmentShop(int index) {
    // The index becomes an enumerator next, so it has to be checked first. A wrong one leaves the
    // open list as it was.
    if (!HasIndex(equipmentButtons, index)) return;
    equipmentTab = equipmentTypes{index};
    // Cleared before the slots are redrawn, so that the badge of this kind vanishes at once.
    PrefStore::SetInt(NewsKey(equipmentTab), 0);
    UpdateEquipmentSlots();

    ClearList();
    const ShopStock::Equipment pieces = stock.EquipmentOf(equipmentTab, HeroProgress::CurrentClass());
    int found = 0;
    for (const Asset<SO_ItemEquip>& piece : pieces) {
        ListEquipment(piece);
        // Adds 1 for a found piece and 0 for the others.
        found += ShopStock::IsFound(*piece);
    }
    Title->text = Tr("ui_shopEquipment");
    BuyGemsAdsWarn->text = FoundNote(": ", found, Count(pieces));
    // Comes last, because opening the list sets the focus and for that the entries must be
    // complete.
    ShowShop(true);
}

void ItemsShopManager::ListEquipment(Asset<SO_ItemEquip> piece) {
    BuyButton& entry = *AddEntry(piece->Name, [this, piece] { BuyEquipmentButton(piece); });
    entry.Icon->image = piece->Icon;
    if (!ShopStock::IsFound(*piece)) {
        entry.Title->text = Tr("shop_itemClosed");
        entry.Description->text = "???";
        entry.Icon->color = kUnknownIconColor;
        entry.ShowState("<color=grey>" + Tr("shop_itemNotFounded") + "</color>", false);
        // Leaving here keeps the title, the figures, the effects and the price of an unfound piece
        // hidden.
        return;
    }
    entry.Title->text = Fill("{0}<color=GREY> ({1}/{2})</color>", piece->Title(), ShopStock::RunsLeft(*piece),
                             ShopStock::FullRuns(*piece));
    entry.Description->text = DescribeEquipment(piece);
    if (const auto weapon = piece.As<SO_ItemWeapon>()) ShowEffects(entry, weapon->defaultEffects);
    if (const auto armour = piece.As<SO_ItemArmor>()) ShowEffects(entry, armour->defaultEffects);
    // An owned piece shows its state in place of a price, and being worn is only a finer case of
    // being owned.
    if (ShopStock::IsOwned(*piece)) {
        entry.ShowState(Tr(ShopStock::IsWorn(*piece) ? "shop_itemEquiped" : "shop_itemBuyed"));
    } else {
        entry.ShowPrice(ShopStock::GemPrice(*piece));
    }
}

void ItemsShopManager::ShowPetsList() {
    ClearList();
    // The position is passed on as the pet's kind, both for loading it and for the purchase when
    // its entry is pressed.
    for (int index = 0; index < PetsDB::kKindCount; ++index) ListPet(index);
    Title->text = Tr("ui_shopPets");
    BuyGemsAdsWarn->text = Tr("tutorial_pets");
    ShowShop(true);
}

void ItemsShopManager::ListPet(int index) {
    const Mob& pet = *PetsDB::Load()->LoadPet(PetsDB::Pets{index})->Get<Mob>();
    BuyButton& entry = *AddEntry("pet_" + pet.creatureID, [this, index] { BuyPetButton(index); });
    const std::string& name = Tr("mobName_" + pet.creatureID);
    entry.Icon->image = pet.icon;
    entry.Description->text =
        Figure("skillUI_hp0", FixedText(pet.HP_max(), 1)) + "\n" +
        Figure("itemStats_weaponDamage", FixedText(pet.attackDamage, 2)) + ", " +
        Figure("skillUI_AtckSpd", FixedText(pet.Get<Controller>()->animSpeed * 100, 1) + "%");
    // Zero means not owned, a positive value the selected pet, and a negative one a pet that is
    // owned but not selected. A test for greater than zero alone would offer owned pets for sale
    // again.
    if (const int ownership = PetsDB::Ownership(PetsDB::Pets{index}); ownership != 0) {
        entry.Title->text = Fill("<color=ORANGE>{0} ({1} {2})</color>", name, pet.lvl, Tr("main_lvl_short"));
        entry.ShowState(Tr(ownership > 0 ? "ui_shopPetSelected" : "ui_shopPetBuyed"));
    } else {
        entry.Title->text = name;
        entry.ShowPrice(pet.mobPrice);
    }
}

}  // namespace gm
