/*
 * Lets a line of text be edited in place: typed characters and editing keys change `text` at the
 * caret, and the late step copies the result to the label and places the caret bar. The text is
 * stored as a string but edited as characters, so the caret index counts characters, not bytes.
 * Editing begins by focus, confirm or pointer, and the input's typing mode is switched on and off
 * along with it.
 */
#include "engine/gui/text_field.h"

#include <algorithm>

#include "engine/core.h"
#include "engine/gui/markup.h"
#include "engine/input/input.h"

namespace gm {
namespace {

constexpr float kBlinkPeriod = 1;
constexpr char32_t kMask = U'\u2022';

}  // namespace

REGISTER_COMPONENT(TextField, Control)

void TextField::SetTextQuietly(std::string newText) {
    text = FirstChars(newText, maxLength);
    caretIndex_ = ToCharacters(text).size();
}

void TextField::SetText(std::string newText) {
    // The comparison comes after the cut to `maxLength`, so a text that is cut back to the old one
    // raises nothing.
    const std::string before = text;
    SetTextQuietly(std::move(newText));
    if (text != before) onChange.Raise(text);
}

void TextField::BeginEditing() {
    if (editing_ || !IsUsable()) return;
    editing_ = true;
    caretIndex_ = ToCharacters(text).size();
    Input::SetTyping(true);
}

void TextField::EndEditing() {
    // The flag is cleared before the event goes out, so Enter followed by the loss of focus raises
    // `onEndEdit` once.
    if (!std::exchange(editing_, false)) return;
    Input::SetTyping(false);
    onEndEdit.Raise(text);
}

void TextField::Insert(std::u32string& characters, char32_t character) {
    if (Count(characters) >= maxLength || character < U' ') return;
    if (digitsOnly) {
        const bool fits = (character >= U'0' && character <= U'9') || (character == U'-' && caretIndex_ == 0);
        // With "-5" and the caret at 0, both "3" and "-" are refused, so nothing gets in front of
        // the sign.
        if (!fits || (caretIndex_ == 0 && characters.starts_with(U'-'))) return;
    }
    characters.insert(caretIndex_++, 1, character);
}

void TextField::ApplyEditingKeys(std::u32string& characters) {
    if (Input::WasRepeated(Key::backspace) && caretIndex_ > 0) characters.erase(--caretIndex_, 1);
    // At the end of the text this erases nothing; an index beyond the end would throw.
    if (Input::WasRepeated(Key::del)) characters.erase(caretIndex_, 1);
    if (Input::WasRepeated(Key::left) && caretIndex_ > 0) --caretIndex_;
    if (Input::WasRepeated(Key::right) && caretIndex_ < characters.size()) ++caretIndex_;
    if (Input::WasPressed(Key::home)) caretIndex_ = 0;
    if (Input::WasPressed(Key::end)) caretIndex_ = characters.size();
}

void TextField::Edit() {
    std::u32string characters = ToCharacters(text);
    for (const char32_t character : ToCharacters(Input::TypedText())) Insert(characters, character);
    ApplyEditingKeys(characters);
    if (std::string edited = FromCharacters(characters); edited != text) {
        text = std::move(edited);
        onChange.Raise(text);
    }
    const Binding endKeys[] = {Key::enter, Key::keypadEnter, Key::escape, PadControl::b};
    if (std::ranges::any_of(endKeys, Input::WasPressed)) EndEditing();
}

void TextField::OnPointerDown(const Pointer& pointer) {
    Control::OnPointerDown(pointer);
    if (!Accepts(pointer)) return;
    Focus();
    BeginEditing();
    const auto& lines = label->Block().lines;
    if (lines.empty()) return;
    const float x = label->Rect().ToLocal(pointer.position).x - label->BlockBounds().min.x;
    // Counts the glyphs whose middle lies left of the pointer. With glyphs at 0 and 10, both 10
    // wide, x = 12 gives caret 1.
    const auto before = std::ranges::count_if(
        lines[0].glyphs, [x](const SetGlyph& glyph) { return glyph.x + glyph.advance / 2 < x; });
    caretIndex_ = std::min(static_cast<size_t>(before), ToCharacters(text).size());
}

void TextField::OnDisabled() {
    Control::OnDisabled();
    // Leaves typing mode without raising `onEndEdit`.
    if (std::exchange(editing_, false)) Input::SetTyping(false);
}

float TextField::CaretX() const {
    const auto& lines = label->Block().lines;
    if (lines.empty()) return 0;
    return caretIndex_ < lines[0].glyphs.size() ? lines[0].glyphs[caretIndex_].x : lines[0].width;
}

void TextField::LateStep() {
    Control::LateStep();
    // Typed tags must stay plain characters, since the caret index is used as a glyph index.
    label->markup = false;
    label->text = masked ? FromCharacters(std::u32string(ToCharacters(text).size(), kMask)) : text;
    // It stays while typing begins, since a field focused on opening would otherwise never say what it wants.
    if (placeholder) placeholder->SetActive(text.empty());
    caret->object->SetActive(editing_ && Wrap(Time::RealNow(), kBlinkPeriod) < kBlinkPeriod * 0.6f);
    caret->pos.x = CaretX();

    // A long text slides left to keep the caret in sight.
    UiRect& line = label->Rect();
    // With a label 200 wide, a caret 2 wide and at 250, the label moves to -52; at 100 it stays at
    // 0.
    line.pos.x = editing_ ? std::min(0.f, line.LaidSize().x - caret->size.x - caret->pos.x) : 0;
}

}  // namespace gm
