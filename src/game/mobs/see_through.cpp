#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"

namespace gm {

/// Fades the tall sprite on its object while the local hero stands behind it.
class SeeThrough : public Component {
public:
    /// What the sprite hides, above the object's position.
    Vec2 size{2.2f, 2.3f};
    FIELDS(size)

    void OnCreated() override { sprite_ = Get<Sprite>(); }

    void LateStep() override {
        constexpr float kFaded = 0.4f, kFadeSpeed = 4;
        const bool hides = HidesHero();
        if (!hides && !ownAlpha_) return;
        float& alpha = sprite_->color.a;
        if (!ownAlpha_) ownAlpha_ = alpha;
        alpha = MoveTowards(alpha, hides ? kFaded : *ownAlpha_, kFadeSpeed * Time::Delta());
        if (!hides && alpha == *ownAlpha_) ownAlpha_.reset();
    }

private:
    bool HidesHero() const {
        const Ref<Character> hero = GameManager::LocalHero();
        // A creature's figure stands a little below its position.
        constexpr float kFeet = 0.3f;
        return hero &&
               Bounds::Around(Position() + Vec2(0, kFeet + size.y / 2), size).Contains(hero->Position());
    }

    Ref<Sprite> sprite_;
    /// Set while the sprite is faded.
    std::optional<float> ownAlpha_;
};

REGISTER_COMPONENT(SeeThrough, Component)

}  // namespace gm
