#pragma once
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

class ValueUI;

// Small pieces the game's screens are made of, on a 1080 × 1920 reference canvas.
namespace screen {

engine::ui::RectTransform& Panel(engine::GameObject& parent, const std::string& name, glm::vec4 color);
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                        glm::vec2 position, glm::vec2 box = {900, 160});
// An OrviButton with a tinted background and a caption; `onClick` runs on press.
engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           glm::vec2 position, glm::vec2 size, glm::vec4 color, std::function<void()> onClick);
// A counter: an icon and a number, as the run display shows wood and money.
ValueUI& Counter(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec4 iconColor);

}  // namespace screen
