// The qualities of equipment: their roll, what they scale, and the random effects they bring.

#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/so_item.h"

namespace gm {
namespace {

// What a quality does to an item: the factors multiply its stats and base price, and the colour
// becomes its `itemColor`. Common has no row, so it leaves all three alone.
struct QualityRule {
    Qualities quality;
    float statFactor;
    float priceFactor;
    Color color;
};

constexpr QualityRule kQualityRules[] = {
    {Qualities::UNCOMMON2, 1.25f, 1.5f, SO_ItemEquip::rare1_color},
    {Qualities::RARE3, 1.4f, 2.4f, SO_ItemEquip::rare2_color},
    {Qualities::EPIC4, 1.75f, 3.3f, SO_ItemEquip::rare3_color},
    {Qualities::LEGENDARY5, 2.25f, 4.1f, SO_ItemEquip::rare4_color},
};

// Puts an end to the search when the item already holds everything in the pool.
constexpr int kDrawsPerEffect = 31;

/// Null for a quality that changes nothing.
const QualityRule* RuleOf(Qualities quality) {
    for (const QualityRule& rule : kQualityRules) {
        if (rule.quality == quality) return &rule;
    }
    return nullptr;
}

// 1.26 becomes 12.6, then 13, then 1.3.
float RoundToTenth(float value) {
    return Round(value * 10) / 10;
}

/// What the floor adds to a quality roll.
float DepthBonus(const GameManager& hub) {
    // Level 100 gives 0.045, or 0.05 in a boss arena. Outside one, the limit of 0.077 is reached
    // at level 172. The bonus for later locations is added after the clamp, so the total can reach
    // 0.092.
    const float bonus = Clamp(hub.curDungLvl * 0.00045f + (hub.BossArena ? 0.005f : 0), 0, 0.077f);
    return hub.location >= Locations::waterDung ? bonus + 0.015f : bonus;
}

/// The best qualities are rationed: one in `pause` seconds at most, and then only by chance.
bool TakeRationed(const char* timeKey, float pause, float chance) {
    // The chance is rolled only once the pause is over, and the time is stored only on success, so
    // a failed roll does not start a new pause.
    if (Time::Now() - PrefStore::GetFloat(timeKey) <= pause || Random::Value() >= chance) return false;
    PrefStore::SetFloat(timeKey, Time::Now());
    return true;
}

// A refused quality falls through to the next one down: a roll of 0.999 that both rations turn
// away still has a 40% chance of rare, and otherwise ends as uncommon. With no bonus about 17% of
// rolls beat 0.8255 and give something better than common; a bonus of 0.045 makes that about 22%.
Qualities RollQuality(float bonus) {
    const float roll = Random::Value() + bonus;
    if (roll > 0.9985f && TakeRationed(pref::kLegTime, 600, 0.1f)) return Qualities::LEGENDARY5;
    if (roll > 0.9945f && TakeRationed(pref::kEpTime, 350, 0.3f)) return Qualities::EPIC4;
    if (roll > 0.9665f && Random::Value() < 0.4f) return Qualities::RARE3;
    return roll > 0.8255f ? Qualities::UNCOMMON2 : Qualities::COMMON1;
}

/// Entries of one kind are the same effect, but those that are only a buff differ by their buffs.
template <class Effect>
bool SameEffect(const Effect& a, const Effect& b) {
    if (a.effect != b.effect) return false;
    if (a.effect != decltype(a.effect)::_addEffect) return true;
    // Two missing buffs count as equal, while a missing one never equals a present one.
    return a.effectBuff && b.effectBuff ? a.effectBuff->SameKind(*b.effectBuff)
                                        : a.effectBuff == b.effectBuff;
}

template <class Effect>
bool HoldsEffect(const std::vector<Asset<Effect>>& effects, const Effect& effect) {
    return std::ranges::any_of(effects, [&](const Asset<Effect>& held) { return SameEffect(*held, effect); });
}

// Keeps the order of the survivors, which matters because FullTitle takes its modifier from the
// last effect.
template <class Effect>
void DropDuplicates(std::vector<Asset<Effect>>& effects) {
    std::vector<Asset<Effect>> distinct;
    for (const Asset<Effect>& effect : effects) {
        if (!HoldsEffect(distinct, *effect)) distinct.push_back(effect);
    }
    effects = std::move(distinct);
}

// Draws at random until one is not yet held. An empty pool fails at once, and so do 31 repeats in
// a row, even if the pool still has something new.
template <class Effect>
bool DrawNewEffect(const std::vector<Asset<Effect>>& pool, std::vector<Asset<Effect>>& effects) {
    for (int draw = 0; draw < kDrawsPerEffect && !pool.empty(); ++draw) {
        const Asset<Effect> drawn = Random::Pick(pool);
        if (HoldsEffect(effects, *drawn)) continue;
        effects.push_back(drawn);
        return true;
    }
    return false;
}

}  // namespace

Color SO_ItemEquip::QualityColor(Qualities quality) {
    const QualityRule* rule = RuleOf(quality);
    return rule ? rule->color : Color::kWhite;
}

void SO_ItemEquip::RandomQuality(Asset<SO_ItemEquip> item) {
    // An item that cannot be rare stays unsettled and keeps its effects as they are.
    if (!item->canBeRare || item->initialized) return;
    item->ResetEffects();
    const Qualities quality = RollQuality(DepthBonus(*GameManager::Instance));
    if (quality != Qualities::COMMON1) item->ChangeQuality(quality, true);
    // Set only now, because ChangeQuality does nothing on a settled item. Common results are
    // settled too, so a later call cannot roll again.
    item->initialized = true;
}

void SO_ItemEquip::ChangeQuality(Qualities quality, bool AddEffects) {
    if (initialized) return;
    // Effects start over from the defaults, whereas stats and price are scaled from their present
    // values.
    ResetEffects();
    Quality = quality;
    if (const QualityRule* rule = RuleOf(quality)) {
        ScaleStats(rule->statFactor);
        itemColor = rule->color;
        PriceNormal = ToInt(rule->priceFactor * PriceNormal);

        // The numeric value of the quality is also the number of effects to draw.
        const int wanted = AddEffects ? ToInt(quality) : 0;
        int drawn = 0;
        while (drawn < wanted && AddRandomEffect()) ++drawn;
        // Effects that were drawn before the pool gave out stay, and the stat bonus is worked out
        // from the full number wanted, not from the shortfall.
        if (drawn < wanted) MakeUpForEffects(wanted);
    }
    // Runs for common quality as well, where it can still remove duplicates among the default
    // effects.
    if (AddEffects) NormalizeEffects();
}

bool SO_ItemWeapon::ItemContainsEffect(const ItemEffectWeapon& effect) const {
    return HoldsEffect(effects, effect);
}

void SO_ItemWeapon::NormalizeEffects() {
    DropDuplicates(effects);
}

std::vector<Asset<ItemEffect>> SO_ItemWeapon::Effects() const {
    return {effects.begin(), effects.end()};
}

bool SO_ItemWeapon::AddRandomEffect() {
    return DrawNewEffect(allPossibleEffects, effects);
}

void SO_ItemWeapon::ScaleStats(float factor) {
    _damageMin = RoundToTenth(_damageMin * factor);
    _damageMax = RoundToTenth(_damageMax * factor);
}

// A tenth per effect: a count of 3 turns 10 damage into 13, on top of the quality's own factor.
void SO_ItemWeapon::MakeUpForEffects(int count) {
    ScaleStats(1 + count / 10.f);
}

bool SO_ItemArmor::ItemContainsEffect(const ItemEffectArmor& effect) const {
    return HoldsEffect(effects, effect);
}

void SO_ItemArmor::NormalizeEffects() {
    DropDuplicates(effects);
}

std::vector<Asset<ItemEffect>> SO_ItemArmor::Effects() const {
    return {effects.begin(), effects.end()};
}

bool SO_ItemArmor::AddRandomEffect() {
    return DrawNewEffect(allEffects, effects);
}

void SO_ItemArmor::ScaleStats(float factor) {
    Armor = ToInt(Armor * factor);
}

// A fifth per effect, twice the share of a weapon: with a count of 3, 10 armour becomes 16.
// Rounding to a tenth first removes small float errors before the change to a whole number.
void SO_ItemArmor::MakeUpForEffects(int count) {
    Armor = ToInt(RoundToTenth(Armor * (1 + count / 5.f)));
}

// Off-hand items grow by a tenth per effect instead of the fifth of other armour, so 10 armour
// with a count of 3 becomes 13.
void SO_ItemShield::MakeUpForEffects(int count) {
    const float factor = 1 + count / 10.f;
    Armor = ToInt(RoundToTenth(Armor * factor));
    DamageDefence = RoundToTenth(DamageDefence * factor);
}

}  // namespace gm
