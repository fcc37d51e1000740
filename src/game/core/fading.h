#pragma once

#include <string>

#include "engine/scene/component.h"

namespace gm {

class Image;

/// The scene switcher: fades the picture out, picks random detours, and fades each new scene in.
class Fading : public Component {
public:
    static inline Ref<Fading> Instance;

    Ref<Image> fadeImage;
    /// A speed: the higher, the shorter the fade.
    float duration = 2.5f;
    FIELDS(fadeImage, duration)
    METHODS(GoTo)
    REMOTE_METHODS(FadeMe)
    REQUIRED(fadeImage)

    /// The camera outlives every scene, so `destroyCamera` changes nothing.
    static void LoadScene(const std::string& sceneName, bool destroyCamera, bool useLoadingScreen,
                          bool useRandomEvents);
    /// Takes the whole co-op room to the scene; neither flag changes anything.
    static void LoadScene_Network(const std::string& sceneName, bool destroyCamera, bool useLoadingScreen);
    /// The picture is fading out for the next scene.
    static bool IsLeaving() { return Instance && Instance->leaving_; }
    /// The chance of the trader's detour, by the level of his building.
    static float TraderChance(int lvl);

    /// For buttons: through the loading screen, with no detour.
    void GoTo(const std::string& sceneName) { LoadScene(sceneName, false, true, false); }
    /// The host is about to change the scene.
    void FadeMe();
    Routine FadeToBlack_Simple();
    Routine FadeToClear();

    void OnCreated() override { Instance = this; }
    void OnStart() override;

private:
    Routine Darken();
    Routine FadeAndLoad(std::string sceneName, bool useLoadingScreen);
    Routine FadeAndLoadRoom(std::string sceneName);
    Routine RevealScene();
    void Reveal();

    bool leaving_ = false;
};

}  // namespace gm
