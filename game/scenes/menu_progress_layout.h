#pragma once

namespace engine {
class GameObject;
}
class GameUIManager;

// The player's progress under the menu's title: the level about to be played and its biome. The
// screen manager fills both once the save is loaded.
// `titleHeight`: the share of the screen's height the title stands at.
void MenuProgress(engine::GameObject& menu, GameUIManager& ui, float titleHeight);
