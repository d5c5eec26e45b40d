#include "game/scenes/menu_remote_layout.h"

#include <string>

#include "engine/platform/settings.h"
#include "engine/ui/ui.h"
#include "game/look/sprite_content.h"
#include "game/remote/remote_sprite_loader.h"
#include "game/remote/remote_text_loader.h"
#include "game/scenes/screen_builder.h"

namespace {

// The news just over the title; the banner at the foot of the screen, under PLAY, where the road
// near the camera has nothing to see. Both clear of the character and the shops.
constexpr glm::vec2 kNewsAt{0, 160}, kNewsBox{760, 90};
constexpr glm::vec2 kBannerAt{0, 150}, kBannerBox{900, 240};

void NewsLine(engine::GameObject& menu, const std::string& url, float titleHeight) {
  auto& strip = engine::ui::CreateUiObject(menu, "News");
  strip.SetAnchors({0.5f, titleHeight}, {0.5f, titleHeight});
  strip.SetSizeDelta(kNewsBox);
  strip.SetAnchoredPosition(kNewsAt);
  auto& back = strip.gameObject().AddComponent<engine::ui::Image>();
  back.color = {0, 0, 0, 0.45f};
  back.sprite = SpriteShelf::Of(menu.engine()).Get(sprite_content::BUTTON);
  back.raycastTarget = false;
  auto& text = screen::Label(strip.gameObject(), "Text", "", 48, {0, 0}, kNewsBox - glm::vec2(40, 8));
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = 48;
  text.resizeTextMinSize = 24;
  strip.gameObject().SetActive(false);

  auto& loader = menu.CreateChild("NewsLoader").AddComponent<RemoteTextLoader>();
  loader.url = url;
  loader.text = &text;
  const engine::Ref<engine::GameObject> shown(&strip.gameObject());
  const engine::Ref<engine::ui::Text> body(&text);
  loader.onLoaded.AddListener([shown, body] {
    if (shown && body) shown->SetActive(!body->text.empty());
  });
}

void Banner(engine::GameObject& menu, const std::string& url) {
  auto& rt = engine::ui::CreateUiObject(menu, "Banner");
  rt.SetAnchors({0.5f, 0}, {0.5f, 0});
  rt.SetSizeDelta(kBannerBox);
  rt.SetAnchoredPosition(kBannerAt);
  auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  rt.gameObject().SetActive(false);

  auto& loader = menu.CreateChild("BannerLoader").AddComponent<RemoteSpriteLoader>();
  loader.url = url;
  const engine::Ref<RemoteSpriteLoader> from(&loader);
  const engine::Ref<engine::ui::Image> to(&image);
  // The loader keeps its result in its own field; it is read within the frame of the notice.
  loader.onLoaded.AddListener([from, to] {
    if (!from || !to || !from->sprite) return;
    to->sprite = from->sprite;
    to->gameObject().SetActive(true);
  });
}

}  // namespace

void MenuRemoteLayout(engine::GameObject& menu, float titleHeight) {
  const auto* settings = engine::platform::Settings::Of(menu.engine());
  if (!settings) return;
  const std::string news = settings->GetString(menu_remote::NEWS_URL_KEY);
  const std::string banner = settings->GetString(menu_remote::BANNER_URL_KEY);
  if (!news.empty()) NewsLine(menu, news, titleHeight);
  if (!banner.empty()) Banner(menu, banner);
}
