/*
 * Gives status effects their texts and their identity, and keeps the icons that show them up to
 * date. An effect's kind name, taken from its enumerator, leads to its translated kind title,
 * while its own title and description come from the custom texts. An icon set up from an effect
 * keeps hold of it and reads the time left from it on every physics step; one set up from an item
 * effect has no countdown.
 */
#include "game/creatures/effect.h"

#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "engine/gui/texts.h"
#include "engine/render/picture.h"
#include "game/creatures/effect_icon.h"
#include "game/items/item_effect.h"

namespace gm {

std::string IEffect::KindTitle() const {
    return Tr("itemUsableTypes_" + KindName());
}

std::string IEffect::Title() const {
    return Texts::Pick(Custom_TitleEN, Custom_TitleRU);
}

std::string IEffect::Description() const {
    return Fill(Texts::Pick(Custom_DescrEN, Custom_DescrRU), value);
}

Asset<Debuff> Debuff::Of(DebuffTypes type, float value, float time) {
    auto debuff = Asset<Debuff>::Make();
    debuff->debuffType = type;
    debuff->value = value;
    debuff->time = time;
    return debuff;
}

// Strength and duration don't count. The cast keeps a buff from matching a debuff whose enumerator
// has the same number.
bool Debuff::SameKind(const IEffect& other) const {
    const auto* debuff = dynamic_cast<const Debuff*>(&other);
    return debuff && debuff->debuffType == debuffType;
}

std::string Debuff::KindName() const {
    return EnumName(debuffType);
}

Asset<Buff> Buff::Of(BuffTypes type, float value, float time) {
    auto buff = Asset<Buff>::Make();
    buff->buffType = type;
    buff->value = value;
    buff->time = time;
    return buff;
}

bool Buff::SameKind(const IEffect& other) const {
    const auto* buff = dynamic_cast<const Buff*>(&other);
    return buff && buff->buffType == buffType;
}

std::string Buff::KindName() const {
    return EnumName(buffType);
}

void EffectIcon::Init(Asset<IEffect> entry) {
    effect = entry;
    icon->image = entry->icon;
    timeCD = entry->time;
    CD->text = timeCD > 0 ? ToText(timeCD) : "";
}

// A null `effect` is fine only because `timeCD` is 0, which makes `PhysicsStep` return before it
// reads the effect.
void EffectIcon::Init(const ItemEffect& itemEffect) {
    effect = nullptr;
    icon->image = itemEffect.Icon;
    timeCD = 0;
    CD->text.clear();
}

void EffectIcon::PhysicsStep() {
    if (timeCD <= 0) {
        CD->text.clear();
        return;
    }
    // Once this reaches 0, the next step clears the text, and the countdown stays off until
    // another `Init`.
    timeCD = std::max(effect->timeReal, 0.f);
    CD->text = FixedText(timeCD, 1);
}

/// Hides the panel of the daily bonus until the camp shows it.
class TempXP_Bonus : public Component {
public:
    void OnCreated() override { object->SetActive(false); }
};

REGISTER_DEFINITION(IEffect, Definition)
REGISTER_DEFINITION(Buff, IEffect)
REGISTER_DEFINITION(Debuff, IEffect)
REGISTER_COMPONENT(EffectIcon, Component)
REGISTER_COMPONENT(TempXP_Bonus, Component)

}  // namespace gm
