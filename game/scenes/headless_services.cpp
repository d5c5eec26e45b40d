/*
 * Registers input, UI events, settings, publisher kit, animation, physics, audio and rendering on
 * the given engine, one after another.
 */
#include "game/scenes/headless_services.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/run/layers.h"

void AddHeadlessServices(engine::Engine& e, const std::string& analyticsPath) {
  e.AddSystem<engine::input::InputSystem>();
  e.AddSystem<engine::ui::EventSystem>(e);
  e.AddSystem<engine::platform::Settings>();
  // Takes the address of the engine's own clock, so the kit is handed that clock and not a copy.
  e.AddSystem<engine::platform::PublisherKit>(analyticsPath, &e.clock);
  e.AddSystem<engine::anim::AnimationSystem>();
  // AddSystem returns the new world, so it gets the game's layers right here.
  game::ApplyGameLayers(e.AddSystem<engine::physics::PhysicsWorld>());
  e.AddSystem<engine::audio::AudioSystem>(std::make_unique<engine::audio::RecordingBackend>());
  e.AddSystem<engine::render::RenderSystem>(std::make_unique<engine::render::NullRenderer>());
}
