/*
 * Holds the game's input actions as a JSON description and wraps a private set of them in an
 * object with one field per action. The default constructor copies a description parsed once per
 * process, another parses a given text, and both end in the constructor that takes the asset and
 * looks up every field. The object owns the asset until Dispose, which the destructor also calls.
 * After that the calls guarded by asset_ do nothing or return empty results, while asking for a
 * control scheme throws.
 */
#include "game/input/game_input_actions.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace {

// The map and action names must match the strings looked up in the constructor, and the scheme
// names those passed to Scheme. A renamed entry therefore compiles but fails at run time. A new
// action needs an entry here, a field and a lookup. Each binding's "groups" value names the
// bindingGroup of a scheme at the end of the text; a few bindings, such as "MouseMoving" and
// "Submit", have no group. "Click" exists in both maps, as a Button in "Player" and a PassThrough
// in "UI".
const char* const kDescription = R"({
  "name": "MyInputAction",
  "maps": [
    {"name": "Player",
     "actions": [
       {"name": "Move", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "Look", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "Fire", "type": "Button"},
       {"name": "Escape", "type": "Button"},
       {"name": "Click", "type": "Button"},
       {"name": "Scroll", "type": "Value", "expectedControlType": "Axis", "initialStateCheck": true},
       {"name": "ClickPosition", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "MouseMoving", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "Screenshot", "type": "Button"}],
     "bindings": [
       {"action": "Move", "path": "<Gamepad>/leftStick", "groups": "Gamepad"},
       {"action": "Move", "composite": "2DVector", "groups": "Keyboard&Mouse",
        "parts": {"up": ["<Keyboard>/w", "<Keyboard>/upArrow"], "down": ["<Keyboard>/s", "<Keyboard>/downArrow"],
                  "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}},
       {"action": "Move", "path": "<XRController>/{Primary2DAxis}", "groups": "XR"},
       {"action": "Move", "path": "<Joystick>/stick", "groups": "Joystick"},
       {"action": "Look", "path": "<Gamepad>/rightStick", "groups": "Gamepad"},
       {"action": "Look", "path": "<Joystick>/{Hatswitch}", "groups": "Joystick"},
       {"action": "Fire", "path": "<Gamepad>/rightTrigger", "groups": "Gamepad"},
       {"action": "Fire", "path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse"},
       {"action": "Fire", "path": "<Touchscreen>/primaryTouch/tap", "groups": "Touch"},
       {"action": "Fire", "path": "<Joystick>/trigger", "groups": "Joystick"},
       {"action": "Fire", "path": "<XRController>/{PrimaryAction}", "groups": "XR"},
       {"action": "Escape", "path": "<Keyboard>/escape", "groups": "Keyboard&Mouse"},
       {"action": "Click", "path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse"},
       {"action": "Click", "path": "<Touchscreen>/primaryTouch/press", "groups": "Touch"},
       {"action": "Scroll", "path": "<Mouse>/scroll/y", "groups": "Keyboard&Mouse"},
       {"action": "ClickPosition", "path": "<Touchscreen>/primaryTouch/position", "groups": "Touch"},
       {"action": "ClickPosition", "path": "<Mouse>/position", "groups": "Keyboard&Mouse"},
       {"action": "MouseMoving", "path": "<Mouse>/delta"},
       {"action": "Screenshot", "path": "<Keyboard>/space"}]},
    {"name": "UI",
     "actions": [
       {"name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2"},
       {"name": "Submit", "type": "Button"},
       {"name": "Cancel", "type": "Button"},
       {"name": "Point", "type": "PassThrough", "expectedControlType": "Vector2", "initialStateCheck": true},
       {"name": "Click", "type": "PassThrough", "expectedControlType": "Button", "initialStateCheck": true},
       {"name": "ScrollWheel", "type": "PassThrough", "expectedControlType": "Vector2"},
       {"name": "MiddleClick", "type": "PassThrough", "expectedControlType": "Button"},
       {"name": "RightClick", "type": "PassThrough", "expectedControlType": "Button"},
       {"name": "TrackedDevicePosition", "type": "PassThrough", "expectedControlType": "Vector3"},
       {"name": "TrackedDeviceOrientation", "type": "PassThrough", "expectedControlType": "Quaternion"}],
     "bindings": [
       {"action": "Navigate", "composite": "2DVector", "groups": "Gamepad", "parts": {
          "up": ["<Gamepad>/leftStick/up", "<Gamepad>/rightStick/up"],
          "down": ["<Gamepad>/leftStick/down", "<Gamepad>/rightStick/down"],
          "left": ["<Gamepad>/leftStick/left", "<Gamepad>/rightStick/left"],
          "right": ["<Gamepad>/leftStick/right", "<Gamepad>/rightStick/right"]}},
       {"action": "Navigate", "path": "<Gamepad>/dpad", "groups": "Gamepad"},
       {"action": "Navigate", "composite": "2DVector", "groups": "Joystick", "parts": {
          "up": ["<Joystick>/stick/up"], "down": ["<Joystick>/stick/down"],
          "left": ["<Joystick>/stick/left"], "right": ["<Joystick>/stick/right"]}},
       {"action": "Navigate", "composite": "2DVector", "groups": "Keyboard&Mouse",
        "parts": {"up": ["<Keyboard>/w", "<Keyboard>/upArrow"], "down": ["<Keyboard>/s", "<Keyboard>/downArrow"],
                  "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}},
       {"action": "Submit", "path": "*/{Submit}"},
       {"action": "Cancel", "path": "*/{Cancel}"},
       {"action": "Point", "path": "<Mouse>/position", "groups": "Keyboard&Mouse"},
       {"action": "Point", "path": "<Pen>/position", "groups": "Keyboard&Mouse"},
       {"action": "Point", "path": "<Touchscreen>/touch*/position", "groups": "Touch"},
       {"action": "Click", "path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse"},
       {"action": "Click", "path": "<Pen>/tip", "groups": "Keyboard&Mouse"},
       {"action": "Click", "path": "<Touchscreen>/touch*/press", "groups": "Touch"},
       {"action": "Click", "path": "<XRController>/trigger", "groups": "XR"},
       {"action": "ScrollWheel", "path": "<Mouse>/scroll", "groups": "Keyboard&Mouse"},
       {"action": "MiddleClick", "path": "<Mouse>/middleButton", "groups": "Keyboard&Mouse"},
       {"action": "RightClick", "path": "<Mouse>/rightButton", "groups": "Keyboard&Mouse"},
       {"action": "TrackedDevicePosition", "path": "<XRController>/devicePosition", "groups": "XR"},
       {"action": "TrackedDeviceOrientation", "path": "<XRController>/deviceRotation", "groups": "XR"}]}
  ],
  "controlSchemes": [
    {"name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse",
     "devices": [{"path": "<Keyboard>"}, {"path": "<Mouse>"}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"path": "<Gamepad>"}]},
    {"name": "Touch", "bindingGroup": "Touch", "devices": [{"path": "<Touchscreen>"}]},
    {"name": "Joystick", "bindingGroup": "Joystick", "devices": [{"path": "<Joystick>"}]},
    {"name": "XR", "bindingGroup": "XR", "devices": [{"path": "<XRController>"}]}
  ]
})";

using engine::input::InputActionAsset;

// Every user of the actions makes its own set, several each scene: the description is parsed once
// and each set is a copy of that, as independent of the others as a parse of its own would be.
std::unique_ptr<InputActionAsset> CopyOfParsed() {
  // A function-local static is initialised once, even with several threads calling. A refused
  // description is remembered too: parsed stays null and every later call returns null, which the
  // constructor turns into an exception.
  static const std::unique_ptr<InputActionAsset> parsed =
      InputActionAsset::FromJson(GameInputActions::Description(), "MyInputAction");
  if (!parsed) return nullptr;
  auto copy = std::make_unique<InputActionAsset>(parsed->name());
  // The copy is rebuilt from the outside in, map by map and action by action, in the parsed order.
  // Anything new that an action or map carries must be added here as well, or sets made by the
  // default constructor will lack it.
  for (const auto& map : parsed->actionMaps()) {
    auto& into = copy->AddActionMap(map->name());
    for (const auto& a : map->actions()) {
      auto& action = into.AddAction(a->name(), a->type(), a->expectedControlType(), a->initialStateCheck());
      for (const auto& binding : a->bindings()) action.AddBinding(binding);
    }
  }
  // Schemes and mask belong to the asset rather than to a map, so the loop above doesn't cover
  // them.
  copy->controlSchemes() = parsed->controlSchemes();
  copy->SetBindingMask(parsed->bindingMask());
  return copy;
}

}  // namespace

// The text is built on first use and lives until the program ends, so the returned reference stays
// valid for callers that keep it.
const std::string& GameInputActions::Description() {
  static const std::string text = kDescription;
  return text;
}

// Every default set goes through the shared parse, but enabling or masking one doesn't touch the
// template, which is never handed out.
GameInputActions::GameInputActions() : GameInputActions(CopyOfParsed()) {}

// A custom description is parsed afresh on each call. It must contain both maps and all the
// actions looked up below, or construction throws.
GameInputActions::GameInputActions(const std::string& description)
    : GameInputActions(InputActionAsset::FromJson(description, "MyInputAction")) {}

GameInputActions::GameInputActions(std::unique_ptr<InputActionAsset> asset) : asset_(std::move(asset)) {
  // Both a refused parse and a null copy arrive here as a null asset, so this one check serves all
  // the constructors.
  if (!asset_) throw std::runtime_error("MyInputAction: the action description was refused");
  // Passing true makes a missing action throw at construction instead of leaving a null field to
  // be met later in play.
  auto find = [](InputActionMap* map, const char* name) { return map->FindAction(name, true); };
  m_Player = asset_->FindActionMap("Player", true);
  m_Player_Move = find(m_Player, "Move");
  m_Player_Look = find(m_Player, "Look");
  m_Player_Fire = find(m_Player, "Fire");
  m_Player_Escape = find(m_Player, "Escape");
  // The lookup goes through the map, not the asset, which keeps this "Click" apart from the one in
  // "UI".
  m_Player_Click = find(m_Player, "Click");
  m_Player_Scroll = find(m_Player, "Scroll");
  m_Player_ClickPosition = find(m_Player, "ClickPosition");
  m_Player_MouseMoving = find(m_Player, "MouseMoving");
  m_Player_Screenshot = find(m_Player, "Screenshot");
  m_UI = asset_->FindActionMap("UI", true);
  m_UI_Navigate = find(m_UI, "Navigate");
  m_UI_Submit = find(m_UI, "Submit");
  m_UI_Cancel = find(m_UI, "Cancel");
  m_UI_Point = find(m_UI, "Point");
  m_UI_Click = find(m_UI, "Click");
  m_UI_ScrollWheel = find(m_UI, "ScrollWheel");
  m_UI_MiddleClick = find(m_UI, "MiddleClick");
  m_UI_RightClick = find(m_UI, "RightClick");
  m_UI_TrackedDevicePosition = find(m_UI, "TrackedDevicePosition");
  m_UI_TrackedDeviceOrientation = find(m_UI, "TrackedDeviceOrientation");
  // This flat list holds plain pointers for Contains and owns nothing; it must be emptied when the
  // asset goes.
  for (const auto& a : asset_->AllActions()) actions_.push_back(a.get());
}

GameInputActions::~GameInputActions() { Dispose(); }

void GameInputActions::Enable() {
  if (asset_) asset_->Enable();
}
void GameInputActions::Disable() {
  if (asset_) asset_->Disable();
}

// The plain pointers to actions and maps are dropped before the asset that owns the maps is
// released. A second call finds everything empty already and changes nothing, so an explicit
// Dispose followed by the destructor is fine.
void GameInputActions::Dispose() {
  actions_.clear();
  m_Player = m_UI = nullptr;
  asset_.reset();  // the action fields stay readable, disabled for good
}

// Actions are compared by address, not by name: "Move" from another set isn't contained here, even
// though it has the same bindings. After Dispose the list is empty and the answer is false.
bool GameInputActions::Contains(const InputAction& action) const {
  for (const InputAction* a : actions_)
    if (a == &action) return true;
  return false;
}

std::shared_ptr<GameInputActions::InputAction> GameInputActions::FindAction(const std::string& nameOrPath,
                                                                      bool throwIfNotFound) const {
  // On a disposed set the result is null even when throwIfNotFound is true, so a caller must still
  // check it.
  if (!asset_) return nullptr;
  return asset_->FindAction(nameOrPath, throwIfNotFound);
}

std::optional<std::string> GameInputActions::bindingMask() const {
  // An empty optional can mean either that no mask is set or that the set has been disposed.
  return asset_ ? asset_->bindingMask() : std::nullopt;
}
void GameInputActions::SetBindingMask(std::optional<std::string> group) {
  if (asset_) asset_->SetBindingMask(std::move(group));
}

const std::vector<GameInputActions::InputControlScheme>& GameInputActions::controlSchemes() const {
  // The function returns a reference, so a disposed set needs an empty list that outlives the
  // call.
  static const std::vector<InputControlScheme> kNone;
  return asset_ ? asset_->controlSchemes() : kNone;
}

// Finds a scheme by name once and keeps its position in the caller's index field, where -1 means
// not looked up yet. In the built-in description "Touch" is third, so its index becomes 2 and
// later calls skip the search.
const GameInputActions::InputControlScheme& GameInputActions::Scheme(int& index, const char* name) {
  // There is no scheme to refer to without an asset, so this throws, unlike the quiet getters
  // above. The check precedes the cached index, which Dispose doesn't reset.
  if (!asset_) throw std::logic_error(std::string("MyInputAction: scheme '") + name + "' asked of a disposed set");
  if (index == -1) index = asset_->FindControlSchemeIndex(name);
  // at() checks the range, so an index outside the list throws instead of reading past it. The
  // reference points into the asset and must not be kept beyond Dispose.
  return asset_->controlSchemes().at(index);
}
const GameInputActions::InputControlScheme& GameInputActions::KeyboardMouseScheme() {
  return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const GameInputActions::InputControlScheme& GameInputActions::GamepadScheme() {
  return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const GameInputActions::InputControlScheme& GameInputActions::TouchScheme() {
  return Scheme(m_TouchSchemeIndex, "Touch");
}
const GameInputActions::InputControlScheme& GameInputActions::JoystickScheme() {
  return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const GameInputActions::InputControlScheme& GameInputActions::XRScheme() { return Scheme(m_XRSchemeIndex, "XR"); }

// Acts only on the map that Get returns, whereas GameInputActions::Enable goes through the whole
// asset. With no map the call does nothing.
void GameInputActions::PlayerActions::Enable() const {
  if (auto* m = Get()) m->Enable();
}
void GameInputActions::PlayerActions::Disable() const {
  if (auto* m = Get()) m->Disable();
}
// A missing map reads as disabled, so callers need no null check of their own.
bool GameInputActions::PlayerActions::enabled() const {
  auto* m = Get();
  return m && m->enabled();
}
