#include "game/remote/remote_text_loader.h"

#include "engine/ui/utf8.h"
#include "game/core/singleton.h"

void RemoteTextLoader::InitMe(const std::string& pUrl, engine::ui::Text* pText) {
  text = pText;
  Begin(pUrl);
}

void RemoteTextLoader::Apply(engine::platform::WebResult& result) {
  auto& target = Require(text, "text", "OrviSetTextFromCloud.StartDownload");
  // Read as UTF-8; bytes that are not valid UTF-8 show as the replacement character.
  target.text =
      engine::ui::IsValidUtf8(result.body) ? result.body : engine::ui::EncodeUtf8(engine::ui::DecodeUtf8(result.body));
}
