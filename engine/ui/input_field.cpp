/*
 * Keeps the text and focus of a one-line entry. Whatever the source, new text is filtered by
 * Limited and stored by SetTextWithoutNotify, which also refreshes the label and placeholder;
 * SetText adds the change event on top.
 */
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

// Line breaks and tabs fall below 0x20, so pasted lines join into one. 0xFFFD goes too, even when
// it was really typed.
bool Typeable(char32_t c) { return c >= 0x20 && c != 0x7F && c != 0xFFFD && !(c >= 0x80 && c < 0xA0); }

}  // namespace

std::string InputField::Limited(const std::string& utf8) const {
  std::u32string chars;
  for (char32_t c : DecodeUtf8(utf8))
    if (Typeable(c)) chars.push_back(c);
  // Cut after filtering, so dropped characters don't use up the limit.
  if (characterLimit > 0 && chars.size() > static_cast<std::size_t>(characterLimit)) chars.resize(characterLimit);
  return EncodeUtf8(chars);
}

void InputField::SetTextWithoutNotify(const std::string& utf8) {
  text_ = Limited(utf8);
  UpdateLabel();
}

void InputField::SetText(const std::string& utf8) {
  const std::string before = text_;
  SetTextWithoutNotify(utf8);
  // Typing at the limit leaves the text equal and raises no event.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!ControlInteractable(*this, interactable) || focused_) return;
  // Set before selecting, so a nested OnSelect returns at the guard above.
  focused_ = true;
  if (auto* events = engine().GetSystem<EventSystem>()) events->SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  // Clears the selection only while it is still this object, so another element's selection
  // survives.
  if (auto* events = engine().GetSystem<EventSystem>(); events && events->selected() == &gameObject())
    events->SetSelected(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& utf8) {
  if (!focused_) return;
  SetText(text_ + utf8);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  std::u32string chars = DecodeUtf8(text_);
  chars.pop_back();
  SetText(EncodeUtf8(chars));
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    label->supportRichText = false;
    label->text = text_;
  }
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace engine::ui
