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
/// The room that a text is given, in its own sizes: a line is taller than its font size, and the stroke
/// round the letters needs room too.
constexpr float kElbowRoom = 1.05f;
constexpr float kLineRoom = 1.25f;
/// In canvas units: about the reach within which a hero picks things up.
constexpr float kSameSpot = 120;

/// Where an entry's text is on the screen, as far as its clip has carried it.
Bounds BoxOf(const SceneObject& entry) {
    const Ref<Text> label = entry.GetInChildren<Text>();
    const Vec2 centre = entry.Position() + label->Rect().pos * Canvas::Scale();
    // The clip swells a new text for a moment: texts made together must clear its largest size.
    const Vec2 half = Vec2(label->ContentWidth() * kElbowRoom, label->fontSize * kLineRoom) *
                      label->object->LocalScale() * (Canvas::Scale() / 2);
    return {centre - half, centre + half};
}

/// How far the box must rise to be clear of the others, which come lowest first.
float RiseClearOf(const Bounds& box, const std::vector<Bounds>& others) {
    float rise = 0;
    for (const Bounds& other : others) {
        const bool sameColumn = box.min.x < other.max.x && other.min.x < box.max.x;
        const bool sameRow = box.min.y + rise < other.max.y && other.min.y < box.max.y + rise;
        if (sameColumn && sameRow) rise = other.max.y - box.min.y;
    }
    return rise;
}

/// A shower of coins says "+1" again and again in one place, rather than in a tower.
void BlankEarlierGain(const std::vector<Ref<SceneObject>>& pool, Vec2 position, const std::string& text) {
    if (!text.starts_with('+')) return;
    for (const Ref<SceneObject>& entry : pool) {
        if (!entry || !entry->IsActive()) continue;
        Text& label = *entry->GetInChildren<Text>();
        if (label.text == text && Distance(entry->Position(), position) < kSameSpot * Canvas::Scale())
            label.text.clear();
    }
}

}  // namespace

REGISTER_COMPONENT(PopupTextManager, Component)

void PopupTextManager::OnCreated() {
    CreatePool(kPoolSize);
}

void PopupTextManager::LateStep() {
    const int size = Count(popupPool);
    std::vector<Bounds> newer;
    for (int age = 1; age <= size; ++age) {
        const Ref<SceneObject> entry = popupPool[(poolIndex + size - age) % size];
        if (!entry || !entry->IsActive()) break;
        if (entry->GetInChildren<Text>()->text.empty()) continue;
        const Bounds box = BoxOf(*entry);
        const Vec2 rise(0, RiseClearOf(box, newer));
        if (rise.y > 0) entry->SetPosition(entry->Position() + rise);
        newer.push_back({box.min + rise, box.max + rise});
        std::ranges::sort(newer, {}, [](const Bounds& placed) { return placed.min.y; });
    }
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
    if (!showPopup || !HasIndex(popupPool, poolIndex)) return;
    const Ref<SceneObject> entry = popupPool[poolIndex];
    const Ref<Text> label = entry ? entry->GetInChildren<Text>(Search::All) : Ref<Text>();
    if (!label) return;

    BlankEarlierGain(popupPool, screenPosition, text);
    // An entry that is still on show starts its clip again.
    entry->SetActive(false);
    screenPosition.x += Random::Float(-kScatter, kScatter);
    screenPosition.y += Random::Float(-kScatter, kScatter);
    entry->SetPosition(screenPosition);
    label->text = text;
    label->color = color;
    label->fontSize = std::trunc(kFontSize * size);
    Run(DeactevePopup(poolIndex));
    poolIndex = (poolIndex + 1) % Count(popupPool);
}

Routine PopupTextManager::DeactevePopup(int index) {
    const Ref<SceneObject> entry = popupPool[index];
    entry->SetActive(true);
    AWAIT(Seconds(kShownSeconds));
    if (entry) entry->SetActive(false);
}

void PopupTextManager::CreatePopupText_WorldPosition(Vec2 worldPosition, const std::string& text, Color color,
                                                     float size) {
    if (showPopup) Run(ShowPopup_WorldPosition(worldPosition, text, color, size));
}

Routine PopupTextManager::ShowPopup_WorldPosition(Vec2 worldPosition, std::string text, Color color,
                                                  float size) {
    AWAIT(Seconds(kWorldTextDelay));
    if (const Ref<Camera> camera = Camera::Main())
        CreatePopupText(camera->WorldToScreen(worldPosition), text, color, size);
}

void PopupTextManager::CreatePopupRPC(float x, float y, const std::string& text, float r, float g, float b) {
    if (const Ref<Camera> camera = Camera::Main())
        CreatePopupText(camera->WorldToScreen({x, y}), text, {r, g, b, 1});
}

}  // namespace gm
