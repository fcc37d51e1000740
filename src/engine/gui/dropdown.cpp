/*
 * Builds the list of options from templates each time it opens and destroys it when it closes, so
 * `list_` alone tells whether it is open. `Open` fills the list, focuses the chosen item, sizes
 * and places the frame, then registers with the `FocusSystem`, which closes the list on Escape or
 * the pad's B. A click on an item closes the list and then sets the value.
 */
#include "engine/gui/dropdown.h"

#include <algorithm>

#include "engine/core.h"
#include "engine/gui/canvas.h"
#include "engine/gui/focus.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/texts.h"

namespace gm {
namespace {

constexpr float kTallestList = 340;

}  // namespace

REGISTER_COMPONENT(Dropdown, Control)

void Dropdown::SetValueQuietly(int index) {
    // With three options, 7 becomes 2; with none, the value is 0 and `Caption` gives an empty text
    // for it.
    value = Clamp(index, 0, std::max(Count(options) - 1, 0));
}

void Dropdown::SetValue(int index) {
    const int before = value;
    SetValueQuietly(index);
    if (value != before) onChange.Raise(value);
}

std::string Dropdown::Caption(int index) const {
    if (!HasIndex(options, index)) return "";
    return Texts::Has(options[index]) ? Tr(options[index]) : options[index];
}

void Dropdown::Open() {
    if (IsOpen() || !IsUsable() || options.empty()) return;
    PlayClick();
    list_ = Scene::CreateUnder(listTemplate, object);
    list_->GetInChildren<Button>()->onClick.Listen(this, [this] { Close(); });
    const Ref<ScrollView> view = list_->GetInChildren<ScrollView>();
    for (int i = 0; i < Count(options); ++i) {
        const Ref<Button> item = AddItem(i, *view->content->object);
        if (i == value) item->Focus();
    }
    UiRect& frame = UiRect::Of(*view->object);
    const float borders = UiRect::Of(*view->content->object->Parent()).margin.Total().y;
    frame.size.x = UiRect::Of(*object).LaidSize().x;
    // A wanted height of 300 with borders of 20 gives 320, while 400 with the same borders is cut
    // to 340 and has to scroll.
    frame.size.y = std::min(view->content->WantedHeight(frame.size.x) + borders, kTallestList);
    PlaceList(frame);
    GetSystem<FocusSystem>().openDropdown = this;
}

Ref<Button> Dropdown::AddItem(int index, SceneObject& parent) {
    const Ref<Button> item = Scene::CreateUnder(itemTemplate, parent);
    item->object->name = "Option" + ToText(index);
    item->label->text = Caption(index);
    item->onClick.Listen(this, [this, index] {
        // Closing first gives the focus back to the dropdown, so a listener of `onChange` can
        // still move it elsewhere.
        Close();
        SetValue(index);
    });
    return item;
}

void Dropdown::PlaceList(UiRect& frame) const {
    const Bounds onScreen = UiRect::Of(*object).ScreenBounds();
    const Bounds own{onScreen.min / Canvas::Scale(), onScreen.max / Canvas::Scale()};
    // A list 340 high under a control whose lower edge is at 300 does not fit, so its bottom goes
    // to the control's upper edge.
    const bool fitsBelow = own.min.y >= frame.size.y;
    frame.anchor = Anchor::bottom_left;
    frame.pos = {own.min.x, fitsBelow ? own.min.y - frame.size.y : own.max.y};
}

void Dropdown::Close() {
    if (!list_) return;
    list_->SetActive(false);
    std::exchange(list_, {})->Destroy();
    if (navigation != Navigation::none) Focus();
}

void Dropdown::OnDisabled() {
    Control::OnDisabled();
    if (list_) std::exchange(list_, {})->Destroy();
}

void Dropdown::LateStep() {
    Control::LateStep();
    if (label) label->text = Caption(value);
}

void Dropdown::OnPointerClick(const Pointer& pointer) {
    if (Accepts(pointer)) Open();
}

}  // namespace gm
