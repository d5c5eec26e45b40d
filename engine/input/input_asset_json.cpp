// The JSON form of an action set:
// {"name", "maps": [{"name", "actions": [{"name", "type", "expectedControlType", "initialStateCheck"}],
//   "bindings": [{"action", "path", "groups"} | {"action", "composite": "2DVector", "mode", "groups",
//   "parts": {"up": [paths], ...}}]}], "controlSchemes": [{"name", "bindingGroup", "devices": [{"path", "optional"}]}]}
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input_action.h"

namespace engine::input {
namespace {

using nlohmann::json;

// Thrown by the parsing helpers and caught in FromJson, which joins both parts into one log line
// such as "field 'maps[0].name' is missing".
struct Refusal {
  std::string field, why;
};

// The field argument is the path of the enclosing object with its trailing dot, so "maps[0]." and
// "name" give "maps[0].name". The result refers into obj and is valid only as long as that is.
const json& Need(const json& obj, const std::string& key, const std::string& field, json::value_t type) {
  auto it = obj.find(key);
  if (it == obj.end()) throw Refusal{field + key, "is missing"};
  const bool ok = type == json::value_t::number_float ? it->is_number() : it->type() == type;
  if (!ok) throw Refusal{field + key, "has the wrong type"};
  return *it;
}

std::string NeedString(const json& obj, const std::string& key, const std::string& field) {
  std::string s = Need(obj, key, field, json::value_t::string).get<std::string>();
  if (s.empty()) throw Refusal{field + key, "is empty"};
  return s;
}

// An absent key gives an empty string, but a key that is present with another type is refused,
// null included.
std::string OptString(const json& obj, const std::string& key, const std::string& field) {
  if (!obj.contains(key)) return "";
  return Need(obj, key, field, json::value_t::string).get<std::string>();
}

bool OptBool(const json& obj, const std::string& key, const std::string& field) {
  if (!obj.contains(key)) return false;
  return Need(obj, key, field, json::value_t::boolean).get<bool>();
}

const json& OptArray(const json& obj, const std::string& key, const std::string& field) {
  // Static, because the function returns a reference and an absent key has no array to refer to.
  static const json kEmpty = json::array();
  if (!obj.contains(key)) return kEmpty;
  return Need(obj, key, field, json::value_t::array);
}

InputActionType ParseType(const std::string& text, const std::string& field) {
  if (text == "Button") return InputActionType::Button;
  if (text == "Value") return InputActionType::Value;
  if (text == "PassThrough") return InputActionType::PassThrough;
  throw Refusal{field, "must be Button, Value or PassThrough"};
}

void CheckControlType(const std::string& text, const std::string& field) {
  // The empty string is in the list because the field is optional; ParseMap turns it into
  // "Button".
  for (const char* t : {"", "Button", "Axis", "Vector2", "Vector3", "Quaternion"})
    if (text == t) return;
  throw Refusal{field, "must be Button, Axis, Vector2, Vector3 or Quaternion"};
}

void CheckPath(const std::string& path, const std::string& field) {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  const bool headOk = head == "*" || (head.size() > 2 && head.front() == '<' && head.back() == '>');
  if (slash == std::string::npos || slash + 1 == path.size() || !headOk)
    throw Refusal{field, "must look like <Device>/control or */{Usage} ('" + path + "')"};
}

// Fills in everything but the groups, which ParseMap sets for both kinds of binding. The argument
// f is the field path of the binding, ending in a dot.
InputBinding ParseComposite(const json& b, const std::string& f) {
  InputBinding binding;
  binding.isComposite = true;
  const std::string kind = NeedString(b, "composite", f);
  if (kind != "2DVector") throw Refusal{f + "composite", "must be 2DVector"};
  const std::string mode = OptString(b, "mode", f);
  if (mode.empty() || mode == "DigitalNormalized")
    binding.mode = CompositeMode::DigitalNormalized;
  else if (mode == "Digital")
    binding.mode = CompositeMode::Digital;
  else if (mode == "Analog")
    binding.mode = CompositeMode::Analog;
  else
    throw Refusal{f + "mode", "must be DigitalNormalized, Digital or Analog"};
  const json& parts = Need(b, "parts", f, json::value_t::object);
  // The key is used as the part name, and ReadSource looks parts up by these same four names, so
  // the two lists must stay in step. A direction may be left out and then reads as 0.
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    const std::string pf = f + "parts." + it.key();
    if (it.key() != "up" && it.key() != "down" && it.key() != "left" && it.key() != "right")
      throw Refusal{pf, "is not up, down, left or right"};
    if (!it->is_array() || it->empty()) throw Refusal{pf, "must be a non-empty array of paths"};
    for (std::size_t i = 0; i < it->size(); ++i) {
      // Gives the path down to the element, for example "maps[0].bindings[2].parts.up[1]".
      const std::string ef = pf + "[" + std::to_string(i) + "]";
      if (!(*it)[i].is_string()) throw Refusal{ef, "must be a path"};
      CheckPath((*it)[i].get<std::string>(), ef);
      binding.parts[it.key()].push_back((*it)[i].get<std::string>());
    }
  }
  // Reached with no parts when the object itself is empty, as an empty array for a direction is
  // refused above.
  if (binding.parts.empty()) throw Refusal{f + "parts", "is empty"};
  return binding;
}

// Adds the map to the asset before its contents are checked. That works because a refusal further
// down makes FromJson drop the whole asset.
void ParseMap(InputActionAsset& asset, const json& m, const std::string& f) {
  // Cuts the trailing dot, so the message names "maps[0]" and not "maps[0].".
  if (!m.is_object()) throw Refusal{f.substr(0, f.size() - 1), "must be an object"};
  const std::string name = NeedString(m, "name", f);
  if (asset.FindActionMap(name)) throw Refusal{f + "name", "repeats map '" + name + "'"};
  InputActionMap& map = asset.AddActionMap(name);
  // Actions are read before bindings, whatever their order in the text, because each binding looks
  // up its action by name.
  const json& actions = OptArray(m, "actions", f);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const std::string af = f + "actions[" + std::to_string(i) + "].";
    const json& a = actions[i];
    if (!a.is_object()) throw Refusal{af.substr(0, af.size() - 1), "must be an object"};
    const std::string actionName = NeedString(a, "name", af);
    // Lookup returns the first match, so a second action of the same name could not be reached by
    // name or given bindings.
    if (map.FindAction(actionName)) throw Refusal{af + "name", "repeats action '" + actionName + "'"};
    const InputActionType type = ParseType(NeedString(a, "type", af), af + "type");
    std::string valueType = OptString(a, "expectedControlType", af);
    CheckControlType(valueType, af + "expectedControlType");
    // This default does not depend on the action type: a Value action that names no control type
    // is measured as a button too.
    if (valueType.empty()) valueType = "Button";
    map.AddAction(actionName, type, valueType, OptBool(a, "initialStateCheck", af));
  }
  const json& bindings = OptArray(m, "bindings", f);
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const std::string bf = f + "bindings[" + std::to_string(i) + "].";
    const json& b = bindings[i];
    if (!b.is_object()) throw Refusal{bf.substr(0, bf.size() - 1), "must be an object"};
    const std::string actionName = NeedString(b, "action", bf);
    auto action = map.FindAction(actionName);
    if (!action) throw Refusal{bf + "action", "names no action of map '" + name + "' ('" + actionName + "')"};
    InputBinding binding;
    // The presence of "composite" decides the kind of binding; a "path" beside it is not read.
    if (b.contains("composite")) {
      binding = ParseComposite(b, bf);
    } else {
      binding.path = NeedString(b, "path", bf);
      CheckPath(binding.path, bf + "path");
    }
    // Without groups the binding takes part as long as no mask is set, and drops out once the mask
    // names a group.
    binding.groups = OptString(b, "groups", bf);
    // The action has not been enabled yet, so this just appends, with no callbacks and no
    // resolving.
    action->AddBinding(std::move(binding));
  }
}

void ParseSchemes(InputActionAsset& asset, const json& root) {
  const json& schemes = OptArray(root, "controlSchemes", "");
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    const std::string f = "controlSchemes[" + std::to_string(i) + "].";
    const json& s = schemes[i];
    if (!s.is_object()) throw Refusal{f.substr(0, f.size() - 1), "must be an object"};
    InputControlScheme scheme;
    scheme.name = NeedString(s, "name", f);
    // Compares with the schemes already added, which is why the new one is appended at the end of
    // the loop, after all its fields have passed.
    if (asset.FindControlSchemeIndex(scheme.name) >= 0) throw Refusal{f + "name", "repeats '" + scheme.name + "'"};
    scheme.bindingGroup = OptString(s, "bindingGroup", f);
    // A scheme without its own group uses its name, so bindings can list the scheme name in their
    // groups.
    if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
    const json& devices = OptArray(s, "devices", f);
    for (std::size_t d = 0; d < devices.size(); ++d) {
      const std::string df = f + "devices[" + std::to_string(d) + "].";
      if (!devices[d].is_object()) throw Refusal{df.substr(0, df.size() - 1), "must be an object"};
      // The device path has to be non-empty but does not go through CheckPath, which would refuse
      // "<Keyboard>" for having no slash.
      scheme.devices.push_back({NeedString(devices[d], "path", df), OptBool(devices[d], "optional", df)});
    }
    asset.controlSchemes().push_back(std::move(scheme));
  }
}

}  // namespace

// All or nothing: the first problem found ends the parse with one log line and a null result, and
// the partly built asset is freed as the exception leaves the try block.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text, const std::string& sourceName) {
  try {
    const json root = json::parse(text);
    if (!root.is_object()) throw Refusal{"(root)", "must be an object"};
    // The source name stands in only when "name" is absent; a name that is present but empty is
    // refused.
    auto asset = std::make_unique<InputActionAsset>(root.contains("name") ? NeedString(root, "name", "") : sourceName);
    // Both "maps" and "controlSchemes" may be absent, so an empty object gives a valid asset
    // without actions.
    const json& maps = OptArray(root, "maps", "");
    for (std::size_t i = 0; i < maps.size(); ++i) ParseMap(*asset, maps[i], "maps[" + std::to_string(i) + "].");
    ParseSchemes(*asset, root);
    return asset;
  } catch (const json::exception& e) {
    Log::Error("Input actions " + sourceName + ": field '(root)' is not valid JSON: " + e.what());
  } catch (const Refusal& r) {
    Log::Error("Input actions " + sourceName + ": field '" + r.field + "' " + r.why);
  }
  return nullptr;
}

}  // namespace engine::input
