#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// Mirrors every message of the engine's log into an on-screen text, red for errors and
// exceptions, white for the rest. The text is never trimmed.
class OnScreenLog : public engine::Component {
 public:
  // Messages carrying this word (in the text or the stack trace) are kept off the screen.
  static inline const std::string HIDDEN_MARK = "Crypted";

  engine::Ref<engine::ui::Text> uiText;
  // Where the static Log operations write: the text of the last created log.
  static engine::Ref<engine::ui::Text> uiStaticText;

  void HandleLogMessage(const std::string& logMessage, const std::string& stackTrace, engine::LogType type);

  // An orange line; with no log in the scene, nothing happens.
  static void Log(const std::string& str);
  static void Log(const std::string& str, const glm::vec4& c);
  // RRGGBBAA in upper-case hexadecimal, each channel times 255 truncated (kept within 0..255).
  static std::string ColorToHex(const glm::vec4& c);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Append(engine::ui::Text* target, const std::string& openingTag, const std::string& str);
  int listener_ = 0;
};
