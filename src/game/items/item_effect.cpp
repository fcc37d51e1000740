/*
 * Chooses the texts and icon that explain an effect and writes them into a row of the interface.
 * The Initialize overloads take item effects, pet traits and creature effects, and all end in
 * Show, which overwrites icon, title and description. A title suffix must therefore be appended
 * after Show has run.
 */
#include "game/items/item_effect.h"

#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "engine/gui/texts.h"
#include "engine/render/picture.h"
#include "game/items/item_effect_container.h"

namespace gm {
namespace {

/// The effect's own description, with an artifact's value in it.
std::string OwnDescription(const ItemEffect& effect) {
    // An artifact with value 5 puts 5 where its text has "{0}". Other effects carry no value and
    // pass 0.
    const auto* artifact = dynamic_cast<const ItemEffectArtifact*>(&effect);
    return Fill(Texts::Pick(effect.Descr_EN, effect.Descr_RU), artifact ? artifact->value : 0);
}

}  // namespace

std::string ItemEffect::Title() const {
    return Texts::Pick(Title_EN, Title_RU);
}

std::string ItemEffect::TitleMod() const {
    return Texts::Pick(TitleMod_EN, TitleMod_RU);
}

ItemEffectArtifact::ItemEffectArtifact() {
    Title_RU = "Артефакт";
    Title_EN = "Artifact";
}

void ItemEffectContainer::Initialize(const ItemEffect& effect, bool multipleEffect) {
    // Both the flag and a buff are needed; with the flag alone the row falls back to the effect's
    // own icon and text.
    const bool byBuff = effect.UseEffectDescription && effect.effectBuff;
    std::string description = byBuff ? effect.effectBuff->Description() : OwnDescription(effect);
    // Depends on the buff alone, so the note also follows an effect's own description.
    if (effect.effectBuff && !multipleEffect) {
        description += "\n<color=GREY><size=16>" + Tr("effect_doesNotStack") + "</size></color>";
    }
    Show(byBuff ? effect.effectBuff->icon : effect.Icon, effect.Title(), description);
}

void ItemEffectContainer::Initialize(const ItemEffect& effect, const std::string& TitleMod) {
    // Artifacts skip the other overload, so they get neither the buff's description nor the note
    // about stacking.
    if (dynamic_cast<const ItemEffectArtifact*>(&effect)) {
        Show(effect.Icon, effect.Title(), OwnDescription(effect));
    } else {
        Initialize(effect, false);
    }
    Title->text += TitleMod;
}

void ItemEffectContainer::Initialize(const PetEffect& effect) {
    Show(effect.Icon, Texts::Pick(effect.Title_EN, effect.Title_RU),
         Texts::Pick(effect.Descr_EN, effect.Descr_RU));
}

void ItemEffectContainer::Initialize(const IEffect& effect) {
    Show(effect.icon, effect.Title(), effect.Description());
}

void ItemEffectContainer::Show(Asset<Picture> picture, const std::string& title,
                               const std::string& description) {
    Icon->image = picture;
    Title->text = title;
    Description->text = description;
}

REGISTER_DEFINITION(ItemEffect, Definition)
REGISTER_DEFINITION(ItemEffectWeapon, ItemEffect)
REGISTER_DEFINITION(ItemEffectArmor, ItemEffect)
REGISTER_DEFINITION(ItemEffectArtifact, ItemEffect)
REGISTER_DEFINITION(PetEffect, Definition)
REGISTER_COMPONENT(ItemEffectContainer, Component)

}  // namespace gm
