#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_action.h"

// The game's set of input actions, built from the description carried in the program. Each user
// makes its own instance and enables it; instances never affect each other.
class GameInputActions {
 public:
  using InputAction = engine::input::InputAction;
  using InputActionMap = engine::input::InputActionMap;
  using InputActionAsset = engine::input::InputActionAsset;
  using InputControlScheme = engine::input::InputControlScheme;

  // The embedded description (JSON).
  static const std::string& Description();

  // Starts disabled. A description lacking a map or action of the game throws std::out_of_range (logged).
  GameInputActions();
  explicit GameInputActions(const std::string& description);
  ~GameInputActions();
  GameInputActions(const GameInputActions&) = delete;
  GameInputActions& operator=(const GameInputActions&) = delete;

  // Null after Dispose.
  InputActionAsset* asset() const { return asset_.get(); }
  void Enable();
  void Disable();
  // Destroys the action set: its actions are disabled for good.
  void Dispose();

  // Enumeration: the actions of the set, maps in order, actions in order.
  std::vector<InputAction*>::const_iterator begin() const { return actions_.begin(); }
  std::vector<InputAction*>::const_iterator end() const { return actions_.end(); }
  bool Contains(const InputAction& action) const;
  std::shared_ptr<InputAction> FindAction(const std::string& nameOrPath, bool throwIfNotFound = false) const;

  std::optional<std::string> bindingMask() const;
  void SetBindingMask(std::optional<std::string> group);
  const std::vector<InputControlScheme>& controlSchemes() const;
  const InputControlScheme& KeyboardMouseScheme();
  const InputControlScheme& GamepadScheme();
  const InputControlScheme& TouchScheme();
  const InputControlScheme& JoystickScheme();
  const InputControlScheme& XRScheme();

  // The "Player" map's actions that the game uses.
  struct PlayerActions {
    GameInputActions* m_Wrapper;
    InputAction& Move() const { return *m_Wrapper->m_Player_Move; }
    InputAction& Look() const { return *m_Wrapper->m_Player_Look; }
    InputAction& Click() const { return *m_Wrapper->m_Player_Click; }
    InputAction& ClickPosition() const { return *m_Wrapper->m_Player_ClickPosition; }
    InputAction& Screenshot() const { return *m_Wrapper->m_Player_Screenshot; }
    InputAction& Escape() const { return *m_Wrapper->m_Player_Escape; }
    InputActionMap* Get() const { return m_Wrapper->m_Player; }
    void Enable() const;
    void Disable() const;
    bool enabled() const;
  };
  PlayerActions Player() { return PlayerActions{this}; }

  // Map "Player".
  InputActionMap* m_Player = nullptr;
  std::shared_ptr<InputAction> m_Player_Move, m_Player_Look, m_Player_Fire, m_Player_Escape, m_Player_Click,
      m_Player_Scroll, m_Player_ClickPosition, m_Player_MouseMoving, m_Player_Screenshot;
  // Map "UI".
  InputActionMap* m_UI = nullptr;
  std::shared_ptr<InputAction> m_UI_Navigate, m_UI_Submit, m_UI_Cancel, m_UI_Point, m_UI_Click, m_UI_ScrollWheel,
      m_UI_MiddleClick, m_UI_RightClick, m_UI_TrackedDevicePosition, m_UI_TrackedDeviceOrientation;
  // Looked up on first use.
  int m_KeyboardMouseSchemeIndex = -1;
  int m_GamepadSchemeIndex = -1;
  int m_TouchSchemeIndex = -1;
  int m_JoystickSchemeIndex = -1;
  int m_XRSchemeIndex = -1;

 private:
  explicit GameInputActions(std::unique_ptr<InputActionAsset> asset);
  const InputControlScheme& Scheme(int& index, const char* name);

  std::unique_ptr<InputActionAsset> asset_;
  std::vector<InputAction*> actions_;
};
