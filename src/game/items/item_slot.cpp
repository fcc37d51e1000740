/*
 * Fills the widgets that show items and the hero, and scrolls a list with the right stick.
 * ItemSlot and HeroPortrait are written anew by each Show call and do not follow later changes,
 * while StickScroll works every frame. The three do not depend on each other.
 */
#include "game/items/item_slot.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/ui/figure_part.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

constexpr int kIconInset = 12;
/// Canvas units a second.
constexpr float kStickScrollSpeed = 600;

void ShowPart(Image& part, const Ref<Sprite>& sprite) {
    ShowFigurePart(part, sprite ? sprite->image : nullptr);
}

}  // namespace

void ItemSlot::Show(Asset<Picture> picture, std::optional<Color> frameColor, int stack, int inset) {
    icon->image = picture;
    icon->SetEnabled(static_cast<bool>(picture));
    // Any negative inset means the usual 12; 0 lets the icon fill the slot.
    const auto margin = static_cast<float>(inset < 0 ? kIconInset : inset);
    icon->Rect().margin = {margin, margin, margin, margin};
    // The frame needs both a picture and a colour, so an empty slot has none even if a colour is
    // given.
    SetShown(frame, picture && frameColor);
    if (frameColor) frame->color = *frameColor;
    count->text = stack > 0 ? ToText(stack) : "";
}

void HeroPortrait::Show(const Character& hero) {
    title->text = GameManager::charClass(ToInt(hero.charClass));
    damage->text = FixedText(hero.Damage() + hero.WeaponDamageNormalized(), 1);
    armor->text = FixedText(hero.ArmorDefence(), 0);
    critical->text = ShortText(hero.CriticalChance(), 1) + "%";

    // The legs have no field on the hero and are looked up by name beside the body. Without them a
    // null picture is passed on.
    const Ref<SceneObject> heroLegs = hero.BodySprite->object->Parent()->Child("Legs");
    ShowPart(*legs, heroLegs ? heroLegs->Get<Sprite>() : nullptr);
    ShowPart(*body, hero.BodySprite);
    ShowPart(*head, hero.HeadSprite);
    ShowPart(*weapon, hero.LeftHandSprite);
    ShowPart(*fist, hero.HandsSprite);
    ShowPart(*offHand, hero.RightHandSprite);
}

void StickScroll::FrameStep() {
    const float push = Input::RightStick().y;
    if (push == 0) return;
    ScrollView& view = *Get<ScrollView>();
    const float hidden = view.content->LaidSize().y - UiRect::Of(*object).LaidSize().y;
    // Content that fits has nothing to scroll, and the division below needs a height above 0.
    if (hidden <= 0) return;
    // The scroll position is a share from 0 to 1: with 1200 units hidden, a full push covers half
    // the list in a second.
    view.SetScroll({0, Clamp01(view.Scroll().y + push * kStickScrollSpeed * Time::RealDelta() / hidden)});
}

REGISTER_COMPONENT(ItemSlot, Component)
REGISTER_COMPONENT(HeroPortrait, Component)
REGISTER_COMPONENT(StickScroll, Component)

}  // namespace gm
