#pragma once
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

class ValueUI;

// Small pieces the game's screens are made of, on a 1080 × 1920 reference canvas.
namespace screen {

// The screens' shared colours: a go-ahead button, a warning or retry button.
inline constexpr glm::vec4 kGreen{0.22f, 0.70f, 0.33f, 1};
inline constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.15f, 1};

// A picture that takes no presses; `color` tints it (white keeps the sprite's own colours).
engine::ui::Image& Picture(engine::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           glm::vec4 color = {1, 1, 1, 1});

engine::ui::RectTransform& Panel(engine::GameObject& parent, const std::string& name, glm::vec4 color);
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                        glm::vec2 position, glm::vec2 box = {900, 160});
// A TapButton with a tinted background and a caption; `onClick` runs on press.
engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           glm::vec2 position, glm::vec2 size, glm::vec4 color, std::function<void()> onClick);
// A counter: an icon and a number, as the run display shows wood and money.
ValueUI& Counter(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec4 iconColor);

}  // namespace screen
