#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// An on/off switch drawn as a track and a knob: green with the knob right when on, grey with it
// left when off. It shows a state; the press is the button's business.
class SwitchUI : public engine::Component {
 public:
  static constexpr float KNOB_TRAVEL = 45.0f;  // from the track's centre, in canvas units

  engine::Ref<engine::ui::Image> track;
  engine::Ref<engine::ui::RectTransform> knob;

  void SetUI(bool pIsOn);
  bool isOn() const { return isOn_; }

 private:
  bool isOn_ = false;
};
