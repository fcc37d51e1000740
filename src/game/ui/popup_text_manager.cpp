/*
 * Deals out floating texts from a ring of objects made in advance. `CreatePool` fills the ring
 * with hidden entries; `CreatePopupText` takes the one at `poolIndex`, fills in its label and runs
 * `DeactevePopup`, which shows it and hides it again after two seconds. The calls that take a
 * world position turn it into a screen position through the main camera and end in
 * `CreatePopupText` too.
 */
#include "game/ui/popup_text_manager.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"

namespace gm {
namespace {

constexpr char kDefaultTemplate[] = "Prefabs/UIs/_PopupDamage";
constexpr int kPoolSize = 85;
constexpr float kFontSize = 25;
constexpr float kScatter = 0.65f;
constexpr float kShownSeconds = 2;
constexpr float kWorldTextDelay = 0.2f;

}  // namespace

REGISTER_COMPONENT(PopupTextManager, Component)

void PopupTextManager::OnCreated() {
    CreatePool(kPoolSize);
}

void PopupTextManager::CreatePool(int size) {
    popupPool.clear();
    poolIndex = 0;
    if (!popupPrefab) popupPrefab = Scene::Template(kDefaultTemplate);
    const Ref<SceneObject> holder = Scene::CreateEmpty("POPUPS", canvas);
    if (firstInH) holder->SetSiblingIndex(0);
    for (int i = 0; i < size; ++i) {
        popupPool.push_back(Scene::CreateUnder(popupPrefab, holder));
        popupPool.back()->SetActive(false);
    }
}

void PopupTextManager::CreatePopupText(Vec2 screenPosition, const std::string& text, Color color,
                                       float size) {
    // An empty pool ends here, ahead of the modulo below, which would divide by zero.
    if (!showPopup || !HasIndex(popupPool, poolIndex)) return;
    const Ref<SceneObject> entry = popupPool[poolIndex];
    const Ref<Text> label = entry ? entry->GetInChildren<Text>(Search::All) : Ref<Text>();
    if (!label) return;

    screenPosition.x += scatter.Float(-kScatter, kScatter);
    screenPosition.y += scatter.Float(-kScatter, kScatter);
    entry->SetPosition(screenPosition);
    label->text = text;
    label->color = color;
    // Cuts to whole sizes: 1.5 gives 37.5 and so 37.
    label->fontSize = std::trunc(kFontSize * size);
    Run(DeactevePopup(poolIndex));
    // After entry 84 comes 0 again, so an 86th text within two seconds takes over an entry that is
    // still showing.
    poolIndex = (poolIndex + 1) % Count(popupPool);
}

Routine PopupTextManager::DeactevePopup(int index) {
    const Ref<SceneObject> entry = popupPool[index];
    entry->SetActive(true);
    AWAIT(Seconds(kShownSeconds));
    // Checked again because the object may have been destroyed during the wait.
    if (entry) entry->SetActive(false);
}

void PopupTextManager::CreatePopupText_WorldPosition(Vec2 worldPosition, const std::string& text, Color color,
                                                     float size) {
    if (showPopup) Run(ShowPopup_WorldPosition(worldPosition, text, color, size));
}

// Takes `text` by value, since the caller's string may be gone by the time the wait ends.
Routine PopupTextManager::ShowPopup_WorldPosition(Vec2 worldPosition, std::string text, Color color,
                                                  float size) {
    AWAIT(Seconds(kWorldTextDelay));
    // Converted only after the wait, so the text lands where the camera sees the spot by then.
    // `CreatePopupText` also checks `showPopup` once more.
    if (const Ref<Camera> camera = Camera::Main())
        CreatePopupText(camera->WorldToScreen(worldPosition), text, color, size);
}

// Shows the text without the delay, and fully opaque.
void PopupTextManager::CreatePopupRPC(float x, float y, const std::string& text, float r, float g, float b) {
    if (const Ref<Camera> camera = Camera::Main())
        CreatePopupText(camera->WorldToScreen({x, y}), text, {r, g, b, 1});
}

}  // namespace gm
