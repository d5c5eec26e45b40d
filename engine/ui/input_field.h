#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Graphic;
class Text;

// A one-line text entry. A press selects it (through the event system) and focuses it; typed text
// then arrives through AppendText / Backspace (the event system forwards the window's typing).
// The shown text never reads markup, so whatever the player types appears as typed.
class InputField : public Component,
                   public PointerClickHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public TextInputHandler {
 public:
  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  // Most characters (code points) the text may hold; 0 for no limit.
  int characterLimit = 0;
  bool interactable = true;
  UiEvent<const std::string&> onValueChanged;
  // When the field loses focus or the entry is submitted.
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit); tells onValueChanged when it changed.
  void SetText(const std::string& utf8);
  void SetTextWithoutNotify(const std::string& utf8);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // Only while focused. Control characters and malformed UTF-8 are dropped.
  void AppendText(const std::string& utf8);
  void Backspace();
  void Submit() { DeactivateInputField(); }

  void OnPointerClick(const PointerEventData& data) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void OnTextInput(const std::string& utf8) override { AppendText(utf8); }
  void OnBackspace() override { Backspace(); }
  void OnSubmit() override { Submit(); }

 protected:
  void Start() override { UpdateLabel(); }
  void OnDisable() override { DeactivateInputField(); }

 private:
  std::string Limited(const std::string& utf8) const;
  void UpdateLabel();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine::ui
