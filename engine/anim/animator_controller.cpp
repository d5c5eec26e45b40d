/*
 * Turns parsed controller settings into a controller that refers to states and parameters by
 * index. Load reads the text, FromText parses it and Build links it; when the reading or the
 * parsing yields nothing, the chain ends with null. Build works in two passes, the states first
 * and the references between them second.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/core/resources.h"

namespace engine::anim {
namespace {

std::vector<AnimatorController::Transition> BuildTransitions(const AnimatorController& c,
                                                             const std::vector<TransitionSettings>& list) {
  std::vector<AnimatorController::Transition> out;
  for (const auto& t : list) {
    // Both lookups search lists that must be filled before this runs. An absent exit time becomes
    // false plus 0, so a real exit time of 0 still differs from none.
    AnimatorController::Transition built{c.FindState(t.to), {}, t.exitTime.has_value(), t.exitTime.value_or(0.0f)};
    for (const auto& cs : t.conditions)
      built.conditions.push_back({cs.kind, c.FindParameter(cs.parameter), cs.threshold});
    out.push_back(std::move(built));
  }
  return out;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Build(const ControllerSettings& settings) {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = settings.name;
  c->parameters_ = settings.parameters;
  for (const auto& s : settings.states) {
    State st{s.name, s.length, s.loop, s.speed, -1, s.events, s.tracks, {}};
    // Events arrive in file order; a stable sort keeps that order for two events at the same
    // second.
    std::stable_sort(st.events.begin(), st.events.end(),
                     [](const EventSettings& a, const EventSettings& b) { return a.seconds < b.seconds; });
    c->states_.push_back(std::move(st));
  }
  // A second pass, because a state may lead to one later in the list: with states A and B, A's
  // transition to B would resolve to -1 while only A was in.
  for (std::size_t i = 0; i < settings.states.size(); ++i) {
    State& st = c->states_[i];
    if (!settings.states[i].speedParameter.empty())
      st.speedParameter = c->FindParameter(settings.states[i].speedParameter);
    st.transitions = BuildTransitions(*c, settings.states[i].transitions);
  }
  c->anyState_ = BuildTransitions(*c, settings.anyStateTransitions);
  // An unknown name gives -1, which becomes the first state here.
  c->defaultState_ = std::max(0, c->FindState(settings.defaultState));
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(const std::string& text,
                                                                       const std::string& fileName) {
  auto settings = ParseControllerSettings(text, fileName);
  if (!settings) return nullptr;
  return Build(*settings);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const Resources& resources,
                                                                   const std::string& path) {
  auto text = resources.LoadText(path);
  if (!text) return nullptr;
  return FromText(*text, path + ".json");
}

int AnimatorController::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine::anim
