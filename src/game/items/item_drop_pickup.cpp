// What a drop does when it is touched, and the events that carry this to every peer.

#include "engine/audio/sound.h"
#include "engine/gui/texts.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/base/quest_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/item_drop.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// A health drop heals this share of its Value plus the hero's modifier: Value 40 with
// art_spheresMod_hp 5 restores 25.
constexpr float kSphereShare = 0.5f;

constexpr Color kGemColor{0.1f, 1, 0.2f};

/// The name comes from a peer and becomes a preference key, so it must be an item's.
bool IsUnfoundItem(const std::string& name) {
    // The catalogue test comes first, so the preference is read only under a name that some item
    // has. A stored value other than 0 means the item is unlocked already, and a repeated recipe
    // is then ignored.
    const auto items = Catalogue::LoadAll<SO_Item>("items/");
    return std::ranges::any_of(items, [&](const Asset<SO_Item>& item) { return item->Name == name; }) &&
           PrefStore::GetInt(name) == 0;
}

std::string RecipeTitle(const std::string& titleEn, const std::string& titleRu, const std::string& key) {
    return titleEn.empty() ? Tr(key) : Texts::Pick(titleEn, titleRu);
}

// Weapons and the default case keep one mark per class, while body and head share theirs among the
// classes. A slot without its own case falls under the shield key.
std::string NewsKey(EquipmentSlots slot, int heroClass) {
    switch (slot) {
        case EquipmentSlots::Weapon: return pref::kNewWeapon + ToText(heroClass);
        case EquipmentSlots::Body: return pref::kNewBody;
        case EquipmentSlots::Head: return pref::kNewHead;
        default: return pref::kNewShield + ToText(heroClass);
    }
}

// The stored 1 is what makes IsUnfoundItem turn the same name down later. It is written even when
// there is no GameManager to show the message.
void Unlock(const std::string& name, const std::string& title, std::string_view noticeKey) {
    if (GameManager::Instance) GameManager::Instance->ShowMessage(title + "\n" + Tr(noticeKey));
    PrefStore::SetInt(name, 1);
}

// Armour has no class of its own and answers WARRIOR; NewsKey ignores the class for body and head.
CharacterClasses ClassOf(const Asset<SO_Item>& item) {
    if (const auto weapon = item.As<SO_ItemWeapon>()) return weapon->characterClass;
    const auto offHand = item.As<SO_ItemShield>();
    return offHand ? offHand->characterClass : CharacterClasses::WARRIOR;
}

}  // namespace

void ItemDrop_Trigger::OnTriggerEntered(Collider& other) {
    if (const Ref<ItemDrop> drop = object->GetInParents<ItemDrop>()) drop->ContactEnter(other);
}

void ItemDrop_Trigger::OnTriggerExited(Collider& other) {
    if (const Ref<ItemDrop> drop = object->GetInParents<ItemDrop>()) drop->ContactExit(other);
}

// Runs the enter logic for heroes who already stand inside the area. Trigger colliders are left
// out, so a hero counts by a solid collider only.
void ItemDrop::TouchWhoIsInReach() {
    const Ref<ItemDrop_Trigger> reach = object->GetInChildren<ItemDrop_Trigger>();
    const Ref<CircleCollider> area = reach ? reach->Get<CircleCollider>() : nullptr;
    if (!area) return;
    for (const Ref<Collider>& other : Physics::OverlapCircle(area->GetBounds().Centre(), area->Radius())) {
        if (other->object->Tag() == "Player" && !other->IsTrigger()) ContactEnter(*other);
    }
}

// The drop goes away only when GiveTo reports that it was used up; otherwise it stays on the floor
// and a later touch tries again.
void ItemDrop::ContactEnter(Collider& other) {
    if (!GM || !object->IsActive()) return;
    if (other.object->Tag() == "Player" && canGet) {
        const Ref<Character> hero = other.Get<Character>();
        // Another player's hero would take it into a bag that exists on this peer only.
        if (!hero || !Network::IsMine(*hero) || Time::Now() < discardedUntil_) return;
        if (GiveTo(*hero)) Remove();
    } else if (other.object->Tag() == "ItemsColllect" && effect == DropEffect::ADD_GOLD) {
        CollectCoins();
        Remove();
    }
}

// Only this peer's own hero is reported, because ContactEnter lets no other hero get as far as
// UO_GetItem.
void ItemDrop::ContactExit(Collider& other) {
    if (GM && canGet && other.object->Tag() == "Player" && Network::IsMine(other)) GM->UO_DisableObject(this);
}

// Returns true when the drop is used up and must be removed, false when it stays where it is.
bool ItemDrop::GiveTo(Character& hero) {
    switch (effect) {
        case DropEffect::ADD_HP: {
            const float amount = Value * kSphereShare + hero.art_spheresMod_hp;
            PlayGetSound();
            hero.SetHP_cur(hero.HP + amount);
            ShowPopup("+" + ToText(amount) + "HP", Color::kGreen);
            return true;
        }
        case DropEffect::ADD_ST: {
            // Unlike health, the whole Value counts here: 40 with a modifier of 5 gives 45.
            const float amount = Value + hero.art_spheresMod_mp;
            PlayGetSound();
            hero.SetST_cur(hero.ST + amount);
            ShowPopup("+" + ToText(amount) + "MP", Color::kCyan);
            return true;
        }
        case DropEffect::ADD_GOLD: CollectCoins(); return true;
        case DropEffect::ADD_CRYSTALL:
            PlayGetSound();
            // The event goes to all peers, so a gem picked up by one player adds a crystal for
            // each of them.
            Network::Call(*this, Peers::all, "GetGemEvenet");
            return true;
        case DropEffect::EVENT:
            PlayGetSound();
            // The bag is checked before the quest report and the stored name, so a drop that does
            // not fit changes neither.
            if (!item || Count(hero.inventory) >= hero.BagCapacity()) return false;
            ReportFound();
            PrefStore::SetInt(item->Name, 1);
            hero.AddItem(item, nullptr, true);
            return true;
        default: return IsItemKind() && item && GiveItemTo(hero);
    }
}

bool ItemDrop::GiveItemTo(Character& hero) {
    if (recipe) {
        SendRecipe();
        return true;
    }
    // The order matters: selling junk and joining a stack come before the bag's capacity is
    // tested, so both still work with a full bag. They also come before the manual pickup setting,
    // so they happen without asking.
    if (SellIfJunk() || InventoryAddUsable(hero)) return true;
    if (!SettingsManager::IsOn(&SettingsManager::main_autoGetDrop)) {
        // With automatic pickup off, the drop is handed to the GameManager and stays on the floor,
        // hence false.
        GM->UO_GetItem(this);
        return false;
    }
    if (Count(hero.inventory) >= hero.BagCapacity()) return false;
    PutInBag(hero);
    return true;
}

/// Joins a stack in the bag; a second passive item is paid out instead.
bool ItemDrop::InventoryAddUsable(Character& hero) {
    const Asset<SO_ItemUsable> usable = item.As<SO_ItemUsable>();
    if (!usable || !hero.InventoryContainsItem(item)) return false;
    if (usable->passive) {
        ShowPopup("+" + ToText(item->Price()), Color::kWhite);
        GM->AddMoney(item->Price(), true);
        return true;
    }
    // With no open stack the item goes on through the ordinary path in GiveItemTo, where it needs
    // room in the bag.
    if (!hero.OpenStack(*item)) return false;
    PutInBag(hero);
    return true;
}

bool ItemDrop::SellIfJunk() {
    const Asset<SO_ItemTrash> junk = item.As<SO_ItemTrash>();
    // Artifacts share the trash type but are never sold here.
    if (!junk || junk->Artifact || !SettingsManager::IsOn(&SettingsManager::main_autoDestroy)) return false;
    ReportFound();
    const float price = junk->Price();
    // The price is rolled once, on the peer that picked the item up, and sent as a number, so that
    // peers do not each roll their own.
    Network::Call(*this, Peers::all, "GetGoldEvent",
                  ToInt(Random::Float(price * kJunkMinShare, price * kJunkMaxShare)));
    return true;
}

// Does not check for room; callers do that first. The sound is passed along with the item, so
// PlayGetSound is not called on this path, and an empty sound list gives null.
void ItemDrop::PutInBag(Character& hero) {
    ReportFound();
    hero.AddItem(item, SFX_OnGet.empty() ? nullptr : Random::Pick(SFX_OnGet), true);
}

void ItemDrop::CollectCoins() {
    const Ref<Character> hero = GM->Player_Mine();
    PlayGetSound();
    // The bonus is that of the collecting peer's hero and is added before sending: Value 10 with
    // coinsPrice 3 sends 13 to everyone.
    Network::Call(*this, Peers::all, "GetGoldEvent", Value + (hero ? hero->coinsPrice : 0));
}

void ItemDrop::SendRecipe() {
    // Equipment sends class, slot and gender as well. Other items leave these out, and GetRecipe
    // tells the two cases apart by the missing class.
    if (const Asset<SO_ItemEquip> equipment = item.As<SO_ItemEquip>()) {
        Network::Call(*this, Peers::all, "GetRecipe", item->Name, item->TitleEN, item->TitleRU, ClassOf(item),
                      equipment->EquipSlot, equipment->gender == SO_ItemEquip::Genders::She);
    } else {
        Network::Call(*this, Peers::all, effect == DropEffect::ITEM_USABLE ? "GetRecipeUsable" : "GetRecipe",
                      item->Name, item->TitleEN, item->TitleRU);
    }
}

void ItemDrop::GetGoldEvent(int value) {
    // Peers name the amount, and must not empty or overflow this player's purse with it.
    constexpr int kMostCoinsInADrop = 10000;
    // An amount out of range is dropped whole, not clamped: 10000 is paid, 10001 is not. The test
    // stands before paid_ is set, so a refused amount does not use up the drop's one payment.
    if (value < 0 || value > kMostCoinsInADrop) return;
    // The flag is shared with GetGemEvenet, so a drop pays at most once on this peer even when the
    // event arrives again. Without a GameManager the exchange is not reached and the flag stays as
    // it was.
    if (!GM || std::exchange(paid_, true)) return;
    GM->AddMoney(value, true);
    ShowPopup("+" + ToText(value), Color::kWhite);
}

void ItemDrop::GetGemEvenet() {
    if (!GM || std::exchange(paid_, true)) return;
    GM->AddCrystall(1);
    PrefStore::AddInt(pref::kCrystallsCounter);
    ShowPopup(Tr("crystal"), kGemColor, 1.2f);
}

void ItemDrop::GetRecipe(const std::string& name, const std::string& titleEn, const std::string& titleRu,
                         std::optional<int> heroClass, std::optional<EquipmentSlots> slot,
                         std::optional<bool> she) {
    if (!IsUnfoundItem(name)) return;
    // No class means that the sender had no equipment. Otherwise the class must be in range and
    // slot and gender present, or nothing is stored or shown.
    if (!heroClass) {
        Unlock(name, "\"" + RecipeTitle(titleEn, titleRu, "trash_" + name) + "\"", "recipe_found_it");
    } else if (*heroClass >= 0 && *heroClass < kClassCount && slot && she) {
        PrefStore::SetInt(NewsKey(*slot, *heroClass), 1);
        Unlock(name, RecipeTitle(titleEn, titleRu, "item_" + name),
               *she ? "recipe_found_she" : "recipe_found_he");
    }
}

void ItemDrop::GetRecipeUsable(const std::string& name, const std::string& titleEn,
                               const std::string& titleRu) {
    if (!IsUnfoundItem(name)) return;
    PrefStore::SetInt(pref::kNewUsable, 1);
    Unlock(name, RecipeTitle(titleEn, titleRu, "trash_" + name), "recipe_found_usable");
}

void ItemDrop::ReportFound() const {
    // Items thrown away by a player do not count, so dropping and taking back the same item cannot
    // advance a quest.
    if (!isPlayerDrop && GM->QM) GM->QM->SendCondition(QuestTypes::FIND_ITEM, item->Name);
}

void ItemDrop::PlayGetSound() const {
    SFXController::PlaySFX(SFX_OnGet, Position());
}

void ItemDrop::ShowPopup(const std::string& text, Color color, float size) const {
    if (!Popup) return;
    // Connected peers are sent the world position. Offline, the position is turned into screen
    // coordinates here, and without a main camera no popup appears.
    if (GM->isConnected) {
        Network::Call(*Popup, Peers::all, "CreatePopupRPC", Position().x, Position().y, text, color.r,
                      color.g, color.b);
    } else if (const Ref<Camera> camera = Camera::Main()) {
        Popup->CreatePopupText(camera->WorldToScreen(Position()), text, color, size);
    }
}

void ItemDrop::Remove() {
    Network::Call(*this, Peers::all, "DisableMe");
}

void ItemDrop::DisableMe() {
    if (GM) {
        // The exchange lets activeLoot go down once per drop, even if DisableMe is called again.
        if (std::exchange(isActiveLoot, false)) --GM->activeLoot;
        RemoveFirst(GM->dropCoins, object);
        GM->UO_DisableObject(this);
    }
    // Stands outside the GameManager check so that the drop vanishes in either case; ContactEnter
    // ignores an inactive drop.
    object->SetActive(false);
}

}  // namespace gm
