/*
 * Turns log messages and direct calls into coloured entries at the end of a text element. While a
 * log is enabled, its listener passes the engine's messages to HandleLogMessage, which writes to
 * that log's own uiText. The static Log overloads need no instance and write to the text Awake
 * stored in the shared uiStaticText. Both routes end in Append.
 */
#include "game/remote/on_screen_log.h"

#include <cstdio>

engine::Ref<engine::ui::Text> OnScreenLog::uiStaticText;

void OnScreenLog::Awake() { uiStaticText = uiText; }

void OnScreenLog::OnEnable() {
  // Log keeps calling the listeners it copied, so the listener checks this log is still alive.
  engine::Ref<OnScreenLog> self(this);
  listener_ = engine::Log::AddListener([self](const std::string& m, const std::string& s, engine::LogType t) {
    if (self) self->HandleLogMessage(m, s, t);
  });
}

void OnScreenLog::OnDisable() {
  engine::Log::RemoveListener(listener_);
  listener_ = 0;
}

void OnScreenLog::HandleLogMessage(const std::string& logMessage, const std::string& stackTrace,
                                    engine::LogType type) {
  if (logMessage.find(HIDDEN_MARK) != std::string::npos || stackTrace.find(HIDDEN_MARK) != std::string::npos) return;
  const bool severe = type == engine::LogType::Error || type == engine::LogType::Exception;
  // A listener must not throw into whatever code logged, so a missing text is passed over.
  Append(uiText.get(), severe ? "<color=#FF0000>" : "<color=#FFFFFF>",
         std::string("Log Type: ") + engine::LogTypeName(type) + ", Message: " + logMessage);
}

void OnScreenLog::Log(const std::string& str) { Append(uiStaticText.get(), "<color=#FF7300>", str); }

void OnScreenLog::Log(const std::string& str, const glm::vec4& c) {
  Append(uiStaticText.get(), "<color=#" + ColorToHex(c) + ">", str);
}

std::string OnScreenLog::ColorToHex(const glm::vec4& c) {
  // Eight hexadecimal digits and the terminating zero; a channel held to 0..255 never needs a
  // third digit.
  char out[9];
  int channel[4];
  for (int i = 0; i < 4; ++i) {
    const float v = c[i] * 255.0f;
    // The negated test sends NaN to 0 as well, so the cast sees only values it can hold. For
    // example, 0.5 becomes 127.5, is cut to 127 and prints as 7F.
    channel[i] = !(v > 0.0f) ? 0 : (v >= 255.0f ? 255 : static_cast<int>(v));
  }
  std::snprintf(out, sizeof out, "%02X%02X%02X%02X", channel[0], channel[1], channel[2], channel[3]);
  return out;
}

void OnScreenLog::Append(engine::ui::Text* target, const std::string& openingTag, const std::string& str) {
  if (!target) return;
  target->text += openingTag + str + "</color>\n\n";
}
