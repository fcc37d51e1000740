/*
 * Registers the small screen components and defines delayed calls, two-language labels and the
 * sound volume of an object. Language and volume are read from PrefStore when a component is
 * enabled, so a later change of the language reaches a label only through ChangeLanguage or
 * another enabling. Delayed calls go into the list of one shared Invoker, created on first use,
 * and FrameStep runs those that are due.
 */
#include "game/ui/screen_components.h"

#include "engine/core.h"
#include "engine/gui/interface.h"
#include "engine/gui/text.h"
#include "engine/gui/texts.h"
#include "engine/scene/engine.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/invoker.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

Language StoredLanguage() {
    return PrefStore::GetInt(pref::kLang) != 0 ? Language::russian : Language::english;
}

/// Gives every scene's interface the player's language and the game's sound player.
class InterfaceSetup : public System {
public:
    InterfaceSetup() {
        Interface::SetSoundPlayer([](Asset<Sound> sound) { SFXController::PlaySFX(sound); });
    }

    void OnSceneBuilt(std::span<SceneObject* const>) override { Texts::SetLanguage(StoredLanguage()); }
};

}  // namespace

REGISTER_SYSTEM(InterfaceSetup, 0)
REGISTER_COMPONENT(Invoker, Component)
REGISTER_COMPONENT(SimpleTextLanguage, Component)
REGISTER_COMPONENT(Brightness, Exposure)
REGISTER_COMPONENT(AudioVolume, Component)

Invoker& Invoker::Instance() {
    if (!instance_) instance_ = Scene::CreateEmpty("Invoker")->Add<Invoker>();
    return *instance_;
}

void Invoker::InvokeDelayed(Invokable func, float delaySeconds) {
    Instance().invokeList_.push_back({std::move(func), Time::RealNow() + delaySeconds});
}

float Invoker::RealDeltaTime() const {
    return Time::RealDelta();
}

void Invoker::FrameStep() {
    // The due calls leave the list first, so what they schedule waits for a later frame.
    const auto firstDue =
        std::stable_partition(invokeList_.begin(), invokeList_.end(),
                              [](const InvokableItem& item) { return item.executeAtTime > Time::RealNow(); });
    // Copied out and erased before any call runs, because a call may use InvokeDelayed and grow
    // invokeList_, which could invalidate iterators into it. Due calls run in the order in which
    // they were added, not by their times.
    const std::vector<InvokableItem> due(firstDue, invokeList_.end());
    invokeList_.erase(firstDue, invokeList_.end());
    for (const InvokableItem& item : due) {
        if (item.func) Guarded("Invoker", item.func);
    }
}

void SimpleTextLanguage::OnEnabled() {
    // An empty Russian text is taken from the label itself, which has to happen before
    // ChangeLanguage overwrites that label.
    if (txt_RU.empty()) txt_RU = Get<Text>()->text;
    ChangeLanguage();
}

void SimpleTextLanguage::ChangeLanguage() {
    Get<Text>()->text = StoredLanguage() == Language::russian ? txt_RU : txt_EN;
}

void AudioVolume::OnEnabled() {
    ChangeVolume(PrefStore::GetFloat(pref::kSound, 1));
}

void AudioVolume::ChangeVolume(float value) {
    if (const Ref<SoundSource> source = object->GetInChildren<SoundSource>()) source->SetVolume(value);
}

}  // namespace gm
