#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/mobs/boss_ai.h"

namespace gm {
namespace {

constexpr float kFadeSpeed = 4;

}  // namespace

/// Fades the tall sprite on its object while the local hero stands behind it.
class SeeThrough : public Component {
public:
    /// What the sprite hides, above the object's position.
    Vec2 size{2.2f, 2.3f};
    FIELDS(size)

    void OnCreated() override { sprite_ = Get<Sprite>(); }

    void LateStep() override {
        constexpr float kFaded = 0.4f;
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

/// Fades the `Opacity` of the boss's bar while it lies over the boss or the local hero.
class SeeThroughBar : public Component {
public:
    /// The line above the bar.
    Ref<UiRect> title;
    FIELDS(title)
    REQUIRED(title)

    void OnStart() override { boss_ = Scene::Find<BossAI>(); }

    void LateStep() override {
        constexpr float kFaded = 0.35f;
        constexpr Vec2 kBossSize{2.2f, 2.6f}, kHeroSize{0.8f, 1.2f};
        const bool hides = Covers(boss_, kBossSize) || Covers(GameManager::LocalHero(), kHeroSize);
        float& alpha = Get<Opacity>()->alpha;
        alpha = MoveTowards(alpha, hides ? kFaded : 1, kFadeSpeed * Time::Delta());
    }

private:
    bool Covers(Ref<Component> fighter, Vec2 size) const {
        const Ref<Camera> camera = Camera::Main();
        if (!fighter || !camera) return false;
        const Bounds figure = Bounds::Around(fighter->Position() + Vec2(0, size.y / 3), size);
        const Bounds onScreen{camera->WorldToScreen(figure.min), camera->WorldToScreen(figure.max)};
        return onScreen.Overlaps({Get<UiRect>()->ScreenBounds().min, title->ScreenBounds().max});
    }

    Ref<BossAI> boss_;
};

REGISTER_COMPONENT(SeeThrough, Component)
REGISTER_COMPONENT(SeeThroughBar, Component)

}  // namespace gm
