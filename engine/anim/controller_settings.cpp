/*
 * Reads a controller file from JSON into plain settings and refuses it whole at the first problem.
 * Parameters are parsed first, since conditions are checked against them while states and
 * transitions are read; names that may point forward, such as transition targets, wait for
 * Validate, which runs once everything is in. One Reader goes through all the parse functions and
 * logs the refusal. They pass its false straight up, so nothing after the first problem is read
 * and a half-filled result is never returned.
 */
#include "engine/anim/controller_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"

namespace engine::anim {
namespace {

using nlohmann::json;

// Carries the file name and the path of the field being read, and logs the first refusal as
// "<file>: <entry>: <field>: <problem>" (the field path "states[2].events[0].function" is entry
// "states[2].events[0]" and field "function"); `sink`, when given, receives the line too.
class Reader {
 public:
  Reader(const std::string& fileName, std::vector<std::string>* sink) : file_(fileName), sink_(sink) {}

  // Returns false in every case, so a caller can log and give up in one statement. The split is at
  // the last dot: a field without one, such as "defaultState", belongs to the entry "(root)".
  bool Fail(const std::string& field, const std::string& why) {
    const auto dot = field.rfind('.');
    const std::string entry = dot == std::string::npos ? "(root)" : field.substr(0, dot);
    std::string name = dot == std::string::npos ? field : field.substr(dot + 1);
    if (name == "(root)") name = "-";
    const std::string line = file_ + ": " + entry + ": " + name + ": " + why;
    if (sink_) sink_->push_back(line);
    Log::Error(line);
    return false;
  }

  // `field` is the prefix of the enclosing entry, ending in a dot or empty at the root, so adding
  // the key gives the full path. An absent optional key leaves `out` as it was, which is how the
  // defaults in the settings structs survive. An empty string is refused only when the key is
  // required.
  bool String(const json& obj, const std::string& key, const std::string& field, std::string& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(field + key, "is missing") : true;
    if (!it->is_string()) return Fail(field + key, "must be a string");
    out = it->get<std::string>();
    if (required && out.empty()) return Fail(field + key, "must not be empty");
    return true;
  }
  bool Number(const json& obj, const std::string& key, const std::string& field, float& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(field + key, "is missing") : true;
    if (!it->is_number()) return Fail(field + key, "must be a number");
    out = it->get<float>();
    // Tested after the conversion: 1e39 is a valid JSON number but too large for a float.
    if (!std::isfinite(out)) return Fail(field + key, "must be finite");
    return true;
  }
  bool Bool(const json& obj, const std::string& key, const std::string& field, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(field + key, "must be true or false");
    out = it->get<bool>();
    return true;
  }
  // An optional array: absent reads as empty.
  bool Array(const json& obj, const std::string& key, const std::string& field, const json*& out) {
    // Static, because the caller keeps the pointer after this returns. For a key that is present
    // the pointer leads into `obj` instead, so the parsed document must outlive its use.
    static const json kEmpty = json::array();
    auto it = obj.find(key);
    out = &kEmpty;
    if (it == obj.end()) return true;
    if (!it->is_array()) return Fail(field + key, "must be an array");
    out = &*it;
    return true;
  }

 private:
  std::string file_;
  std::vector<std::string>* sink_;
};

// Builds the prefix for one array element, with the closing dot the Reader expects:
// Index("states[2].", "events", 0) gives "states[2].events[0].".
std::string Index(const std::string& field, const std::string& key, std::size_t i) {
  return field + key + "[" + std::to_string(i) + "].";
}

bool ParseParameterType(const std::string& text, ParameterType& out) {
  if (text == "float")
    out = ParameterType::Float;
  else if (text == "int")
    out = ParameterType::Int;
  else if (text == "bool")
    out = ParameterType::Bool;
  else if (text == "trigger")
    out = ParameterType::Trigger;
  else
    return false;
  return true;
}

bool ParseConditionKind(const std::string& text, ConditionKind& out) {
  if (text == "trigger")
    out = ConditionKind::Trigger;
  else if (text == "if")
    out = ConditionKind::If;
  else if (text == "ifNot")
    out = ConditionKind::IfNot;
  else if (text == "greater")
    out = ConditionKind::Greater;
  else if (text == "less")
    out = ConditionKind::Less;
  else if (text == "equals")
    out = ConditionKind::Equals;
  else if (text == "notEqual")
    out = ConditionKind::NotEqual;
  else
    return false;
  return true;
}

bool IsObject(Reader& r, const json& j, const std::string& field) {
  // The closing dot is cut so that the element itself is named as the field: "states[2]." is
  // reported as entry "(root)", field "states[2]". An empty prefix means the root.
  return j.is_object() ? true
                       : r.Fail(field.empty() ? "(root)" : field.substr(0, field.size() - 1), "must be an object");
}

const ParameterSettings* FindParameter(const ControllerSettings& c, const std::string& name) {
  for (auto& p : c.parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// A condition with no mode takes the natural one of its parameter: a trigger fires, a bool is true.
bool ParseCondition(Reader& r, const ControllerSettings& c, const json& cj, const std::string& cf,
                    ConditionSettings& cs) {
  if (!IsObject(r, cj, cf)) return false;
  std::string mode;
  if (!r.String(cj, "parameter", cf, cs.parameter, true)) return false;
  if (!r.String(cj, "mode", cf, mode, false)) return false;
  if (!r.Number(cj, "threshold", cf, cs.threshold, false)) return false;
  // Looks only at parameters already parsed, which is why the whole parameter list has to be read
  // before any state or transition.
  const ParameterSettings* p = FindParameter(c, cs.parameter);
  if (!p) return r.Fail(cf + "parameter", "names no parameter ('" + cs.parameter + "')");
  const bool isNumber = p->type == ParameterType::Float || p->type == ParameterType::Int;
  if (mode.empty()) {
    // A number has no natural test, so leaving out the mode would not say how to use the
    // threshold.
    if (isNumber) return r.Fail(cf + "mode", "is needed for the number parameter '" + p->name + "'");
    cs.kind = p->type == ParameterType::Bool ? ConditionKind::If : ConditionKind::Trigger;
    return true;
  }
  if (!ParseConditionKind(mode, cs.kind))
    return r.Fail(cf + "mode", "must be trigger, if, ifNot, greater, less, equals or notEqual");
  bool ok = false;
  // Each kind is tied to the parameter types it can test: a trigger only fires, a bool is tested
  // with if and ifNot, greater and less take floats and ints, and exact comparison is for ints
  // alone. A float with "equals" is therefore refused.
  switch (cs.kind) {
    case ConditionKind::Trigger: ok = p->type == ParameterType::Trigger; break;
    case ConditionKind::If:
    case ConditionKind::IfNot: ok = p->type == ParameterType::Bool; break;
    case ConditionKind::Greater:
    case ConditionKind::Less: ok = isNumber; break;
    case ConditionKind::Equals:
    case ConditionKind::NotEqual: ok = p->type == ParameterType::Int; break;
  }
  return ok ? true : r.Fail(cf + "mode", "does not suit parameter '" + p->name + "'");
}

// Serves both the transitions of a state and the root's "anyState" list. The target name is only
// read here, because it may belong to a state further down the file; CheckTargets looks it up
// later.
bool ParseTransitions(Reader& r, const ControllerSettings& c, const json& obj, const std::string& key,
                      const std::string& field, std::vector<TransitionSettings>& out) {
  const json* list;
  if (!r.Array(obj, key, field, list)) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string f = Index(field, key, i);
    const json& t = (*list)[i];
    if (!IsObject(r, t, f)) return false;
    TransitionSettings ts;
    if (!r.String(t, "to", f, ts.to, true)) return false;
    // Presence is asked first so that an absent exit time stays empty instead of turning into 0.
    // The value may exceed 1; only negative ones are refused.
    if (t.contains("exitTime")) {
      float exit = 0.0f;
      if (!r.Number(t, "exitTime", f, exit, true)) return false;
      if (exit < 0.0f) return r.Fail(f + "exitTime", "must not be negative");
      ts.exitTime = exit;
    }
    const json* conditions;
    if (!r.Array(t, "conditions", f, conditions)) return false;
    for (std::size_t k = 0; k < conditions->size(); ++k) {
      ConditionSettings cs;
      if (!ParseCondition(r, c, (*conditions)[k], Index(f, "conditions", k), cs)) return false;
      ts.conditions.push_back(cs);
    }
    // Such a transition would have nothing to hold it back. An exit time of 0 counts as given and
    // is accepted without conditions.
    if (ts.conditions.empty() && !ts.exitTime) return r.Fail(f + "conditions", "is empty and there is no exitTime");
    out.push_back(std::move(ts));
  }
  return true;
}

// Needs st.length to be set already: it converts normalized times and bounds those given in
// seconds.
bool ParseEvents(Reader& r, const json& s, const std::string& f, StateSettings& st) {
  const json* list;
  if (!r.Array(s, "events", f, list)) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string ef = Index(f, "events", i);
    const json& e = (*list)[i];
    if (!IsObject(r, e, ef)) return false;
    EventSettings es;
    if (!r.String(e, "function", ef, es.function, true)) return false;
    const bool hasNormalized = e.contains("normalizedTime"), hasSeconds = e.contains("seconds");
    // The flags are equal when both keys are present or both are absent, and either case is
    // refused.
    if (hasNormalized == hasSeconds) return r.Fail(ef + "normalizedTime", "or 'seconds' must be given, one of them");
    float t = 0.0f;
    if (hasNormalized) {
      if (!r.Number(e, "normalizedTime", ef, t, true)) return false;
      if (t < 0.0f || t > 1.0f) return r.Fail(ef + "normalizedTime", "must be within 0 to 1");
      // In a state 2 s long, a normalized time of 0.25 is stored as 0.5 s.
      es.seconds = t * st.length;
    } else {
      if (!r.Number(e, "seconds", ef, t, true)) return false;
      if (t < 0.0f || t > st.length) return r.Fail(ef + "seconds", "must be within 0 and the state's length");
      es.seconds = t;
    }
    // Stored in file order; AnimatorController::Build does the sorting.
    st.events.push_back(es);
  }
  return true;
}

bool ParseTracks(Reader& r, const json& s, const std::string& f, StateSettings& st) {
  const json* list;
  if (!r.Array(s, "tracks", f, list)) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string tf = Index(f, "tracks", i);
    const json& t = (*list)[i];
    if (!IsObject(r, t, tf)) return false;
    TrackSettings ts;
    if (!r.String(t, "path", tf, ts.path, false)) return false;
    if (!r.String(t, "property", tf, ts.property, true)) return false;
    const json* keys;
    if (!r.Array(t, "keys", tf, keys)) return false;
    // An absent "keys" reads as an empty array, so it is refused here too.
    if (keys->empty()) return r.Fail(tf + "keys", "must hold at least one key");
    for (std::size_t k = 0; k < keys->size(); ++k) {
      const json& key = (*keys)[k];
      // No closing dot, because the key is the field itself: "states[0].tracks[1].keys[2]" is
      // reported as entry "states[0].tracks[1]", field "keys[2]".
      const std::string kf = tf + "keys[" + std::to_string(k) + "]";
      if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
        return r.Fail(kf, "must be a pair [seconds, value]");
      KeySettings ks{key[0].get<float>(), key[1].get<float>()};
      // These numbers do not pass through Reader::Number, so the check on the converted floats is
      // repeated.
      if (!std::isfinite(ks.time) || !std::isfinite(ks.value)) return r.Fail(kf, "must be finite");
      if (ks.time < 0.0f) return r.Fail(kf, "has a negative time");
      // Times must rise strictly. SampleTrack divides by the gap between two neighbours, which
      // equal times would make 0, and its search relies on the order. A sudden jump therefore
      // needs two keys a little apart.
      if (!ts.keys.empty() && ks.time <= ts.keys.back().time) return r.Fail(kf, "is not later than the key before it");
      ts.keys.push_back(ks);
    }
    st.tracks.push_back(std::move(ts));
  }
  return true;
}

// The length is read before the events because ParseEvents uses it. A speed of 0 is accepted. The
// speed parameter is only read here; Validate checks that it exists and is a float.
bool ParseState(Reader& r, const ControllerSettings& c, const json& s, const std::string& f, StateSettings& st) {
  if (!IsObject(r, s, f)) return false;
  if (!r.String(s, "name", f, st.name, true)) return false;
  if (!r.Number(s, "length", f, st.length, true)) return false;
  if (st.length <= 0.0f) return r.Fail(f + "length", "must be above 0");
  if (!r.Bool(s, "loop", f, st.loop)) return false;
  if (!r.Number(s, "speed", f, st.speed, false)) return false;
  if (st.speed < 0.0f) return r.Fail(f + "speed", "must not be negative");
  if (!r.String(s, "speedParameter", f, st.speedParameter, false)) return false;
  return ParseEvents(r, s, f, st) && ParseTracks(r, s, f, st) &&
         ParseTransitions(r, c, s, "transitions", f, st.transitions);
}

// Takes the path of the list without a closing dot, unlike the parse functions, and adds the index
// itself: "states[1].transitions" becomes "states[1].transitions[0].to".
bool CheckTargets(Reader& r, const std::set<std::string>& states, const std::vector<TransitionSettings>& list,
                  const std::string& field) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!states.count(list[i].to))
      return r.Fail(field + "[" + std::to_string(i) + "].to", "names no state ('" + list[i].to + "')");
  return true;
}

bool ParseParameters(Reader& r, const json& root, ControllerSettings& out) {
  const json* list;
  if (!r.Array(root, "parameters", "", list)) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string f = Index("", "parameters", i);
    const json& p = (*list)[i];
    if (!IsObject(r, p, f)) return false;
    ParameterSettings ps;
    std::string type;
    if (!r.String(p, "name", f, ps.name, true) || !r.String(p, "type", f, type, true)) return false;
    if (!ParseParameterType(type, ps.type)) return r.Fail(f + "type", "must be float, int, bool or trigger");
    // Lookups by name stop at the first match, so a second parameter with the same name could
    // never be reached.
    if (FindParameter(out, ps.name)) return r.Fail(f + "name", "repeats parameter '" + ps.name + "'");
    if (ps.type == ParameterType::Bool) {
      bool b = false;
      if (!r.Bool(p, "default", f, b)) return false;
      // Defaults of all types share one float field, so true is kept as 1 and false as 0.
      ps.defaultValue = b ? 1.0f : 0.0f;
    } else if (ps.type != ParameterType::Trigger) {
      if (!r.Number(p, "default", f, ps.defaultValue, false)) return false;
      // Cuts toward zero: 2.7 becomes 2 and -2.7 becomes -2.
      if (ps.type == ParameterType::Int) ps.defaultValue = std::trunc(ps.defaultValue);
    } else if (p.contains("default")) {
      return r.Fail(f + "default", "is not allowed on a trigger");
    }
    out.parameters.push_back(ps);
  }
  return true;
}

// Holds the checks that need the complete settings. It also fills in the default state, which is
// why it takes them as non-const.
bool Validate(Reader& r, ControllerSettings& out) {
  if (out.states.empty()) return r.Fail("states", "must hold at least one state");
  std::set<std::string> names;
  for (std::size_t i = 0; i < out.states.size(); ++i) {
    const StateSettings& s = out.states[i];
    const std::string f = Index("", "states", i);
    // insert reports false for a name already in the set. The finished set then serves the default
    // state and the transition targets below.
    if (!names.insert(s.name).second) return r.Fail(f + "name", "repeats state '" + s.name + "'");
    if (!s.speedParameter.empty()) {
      const ParameterSettings* p = FindParameter(out, s.speedParameter);
      if (!p || p->type != ParameterType::Float)
        return r.Fail(f + "speedParameter", "names no float parameter ('" + s.speedParameter + "')");
    }
  }
  // Relies on the check above that there is at least one state, since front() needs one.
  if (out.defaultState.empty()) out.defaultState = out.states.front().name;
  if (!names.count(out.defaultState)) return r.Fail("defaultState", "names no state ('" + out.defaultState + "')");
  for (std::size_t i = 0; i < out.states.size(); ++i)
    if (!CheckTargets(r, names, out.states[i].transitions, "states[" + std::to_string(i) + "].transitions"))
      return false;
  return CheckTargets(r, names, out.anyStateTransitions, "anyState");
}

}  // namespace

const char* ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

std::optional<ControllerSettings> ParseControllerSettings(const std::string& text, const std::string& fileName,
                                                         std::vector<std::string>* problems) {
  Reader r(fileName, problems);
  json root;
  // The parser throws on malformed text; catching it here turns that into the same logged refusal
  // as a bad field.
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    r.Fail("(root)", std::string("is not valid JSON: ") + e.what());
    return std::nullopt;
  }
  if (!IsObject(r, root, "")) return std::nullopt;
  ControllerSettings out;
  out.name = fileName;
  // Comes before the states wherever the file places it, because ParseCondition searches
  // out.parameters.
  if (!ParseParameters(r, root, out)) return std::nullopt;
  if (!r.String(root, "defaultState", "", out.defaultState, false)) return std::nullopt;
  const json* states;
  if (!r.Array(root, "states", "", states)) return std::nullopt;
  for (std::size_t i = 0; i < states->size(); ++i) {
    StateSettings st;
    if (!ParseState(r, out, (*states)[i], Index("", "states", i), st)) return std::nullopt;
    out.states.push_back(std::move(st));
  }
  if (!ParseTransitions(r, out, root, "anyState", "", out.anyStateTransitions)) return std::nullopt;
  if (!Validate(r, out)) return std::nullopt;
  return out;
}

}  // namespace engine::anim
