#pragma once
#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// Fits its own rectangle to the text it holds, within a minimum and a maximum size, on the axes asked.
class TextResizer : public engine::Component {
 public:
  // Bit flags.
  enum class Mode : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

  engine::Ref<engine::ui::Text> text;
  glm::vec2 padding{0.0f};
  glm::vec2 maxSize{1000.0f, std::numeric_limits<float>::infinity()};
  glm::vec2 minSize{0.0f};
  Mode controlAxes = Mode::Both;

  // Limits of the text size; an axis that is not controlled keeps the rectangle's size less padding.
  virtual float MinX() const;
  virtual float MinY() const;
  virtual float MaxX() const;
  virtual float MaxY() const;
  // Refits on the next frame even if nothing changed.
  virtual void Refresh() { forceRefresh = true; }

 protected:
  void Update() override;

  bool Controls(Mode axis) const { return (static_cast<int>(controlAxes) & static_cast<int>(axis)) != 0; }
  glm::vec2 CurrentSize() const;

  std::string lastText;
  glm::vec2 lastSize{0.0f};
  bool forceRefresh = false;
};
