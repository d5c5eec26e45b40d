#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/remote/remote_loader.h"

// Shows the text at an address in a text component. With destroyAfterLoad cleared it stays
// after a success or a give-up and can be started again.
class RemoteTextLoader : public RemoteLoader {
 public:
  engine::Ref<engine::ui::Text> text;
  bool destroyAfterLoad = true;

  RemoteTextLoader() : RemoteLoader(PendingRequest::Kind::Text, true) {}
  void InitMe(const std::string& pUrl) { Begin(pUrl); }
  void InitMe(const std::string& pUrl, engine::ui::Text* pText);

 protected:
  void Apply(engine::platform::WebResult& result) override;
  bool RemovesItself() const override { return destroyAfterLoad; }
};
