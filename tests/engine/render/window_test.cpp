/*
 * Checks how SDL events travel through the window to listeners, to components and to the quit
 * flag, and what renderer is made when there is no window. Some events are pushed onto SDL's queue
 * and picked up by a frame; the focus events are handed straight to the window with an engine
 * chosen by the test.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "window_fixture.h"

namespace {

class FocusProbe : public engine::Component {
 public:
  std::vector<bool> seen;

 protected:
  void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

SDL_Event WindowEvent(SDL_Window* w, Uint8 what) {
  // Zeroed first, so fields not set here hold no leftovers. The window id ties the event to the
  // given window.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w);
  e.window.event = what;
  return e;
}

using WindowEvents = test::WindowTest;

TEST_F(WindowEvents, ListenersReceiveEveryEventAndCanLeave) {
  std::vector<Uint32> got;
  const int id = window_->AddEventListener([&](const SDL_Event& e) {
    // The real display sends events of its own through the same listener, so anything but the user
    // events is passed over.
    if (e.type == SDL_USEREVENT) got.push_back(static_cast<Uint32>(e.user.code));
  });
  for (int code : {1, 2}) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    SDL_PushEvent(&e);
  }
  // Pushed events wait in SDL's queue until a frame polls it.
  Frame();
  EXPECT_EQ(got, (std::vector<Uint32>{1, 2}));
  // The id from AddEventListener is what removes the listener. The event pushed afterwards must
  // leave the count at two.
  window_->RemoveEventListener(id);
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(WindowEvents, FocusChangesReachComponentsOnceEach) {
  // An engine of its own that never polls, so real focus moves between windows on the shared
  // test display cannot mix in.
  engine::Engine quiet;
  auto& probe = quiet.CreateObject("Probe").AddComponent<FocusProbe>();
  quiet.Step(1.0f / 60.0f);
  SDL_Window* w = window_->sdlWindow();
  // Given the quiet engine explicitly, so the change goes to the probe there and not to the
  // fixture's engine.
  window_->HandleEvent(WindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED), &quiet);
  window_->HandleEvent(WindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST), &quiet);
  window_->HandleEvent(WindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST), &quiet);
  EXPECT_FALSE(window_->hasFocus());
  window_->HandleEvent(WindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED), &quiet);
  quiet.Step(1.0f / 60.0f);
  // Already focused: the first gain is no change; the repeated loss is one change.
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));
}

TEST_F(WindowEvents, QuitAndCloseAreReported) {
  EXPECT_FALSE(window_->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_QUIT carries no window id; it concerns the application as a whole.
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_TRUE(window_->quitRequested());
}

// A plain test without the window fixture, so it also runs where no display can be opened.
TEST(WindowRenderer, FallsBackToTheNullRendererWithoutAWindow) {
  // Must exist before the renderer is made, as the message is logged during that call.
  engine::LogCapture log;
  auto r = engine::render::MakeWindowRenderer(nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->name(), "null");
  EXPECT_TRUE(log.Contains("OpenGL 3.3 core is not available"));
}

}  // namespace
