// The window under the offscreen driver: sizes, vsync, fullscreen and keep-awake switches, the
// focus hook and the close request.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include "platform/render/SpriteSynth.h"
#include "platform/render/Window.h"

namespace render {
namespace {

// A 64x48 hidden window without vsync.
Window::Options SmallHidden() {
  Window::Options o;
  o.width = 64;
  o.height = 48;
  o.hidden = true;
  o.vsync = 0;
  return o;
}

TEST(Window, OpensAndPassesFocusAndEventsOn) {
  Window w;
  if (!w.Open(SmallHidden())) GTEST_SKIP() << "no GL 3.3 context here (" << w.Error() << ")";
  EXPECT_TRUE(Window::ContextLive());
  EXPECT_EQ(w.DrawableSize(), glm::ivec2(64, 48));
  EXPECT_EQ(w.Vsync(), 0);

  std::vector<bool> focus;
  int events = 0;
  const int focusId = w.AddFocusListener([&](bool f) { focus.push_back(f); });
  w.AddEventListener([&](const SDL_Event&) { ++events; });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w.Handle());
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  w.HandleEvent(e);
  w.HandleEvent(e); // no change, no call
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  w.HandleEvent(e);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(events, 3);
  w.RemoveListener(focusId);
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  w.HandleEvent(e);
  EXPECT_EQ(focus.size(), 2u);
  EXPECT_FALSE(w.HasFocus());

  w.SetFullscreen(true);
  w.SetFullscreen(false);
  EXPECT_FALSE(w.Fullscreen());
  w.SetIcon(SpriteSynth::AppIcon()); // the game's icon (nothing to see offscreen, nothing to break)

  // The screen may sleep as the system says until the game keeps it awake.
  EXPECT_FALSE(w.KeepAwake());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  w.SetKeepAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  w.SetKeepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());

  EXPECT_FALSE(w.QuitRequested());
  e.type = SDL_QUIT;
  w.HandleEvent(e);
  EXPECT_TRUE(w.QuitRequested());
  EXPECT_FALSE(w.PollEvents());

  const auto generation = Window::ContextGeneration();
  w.Close();
  EXPECT_FALSE(Window::ContextLive());
  EXPECT_NE(Window::ContextGeneration(), generation);
}

TEST(Window, AHelperContextDrawsOnAnotherThreadAndLeavesTheWindowsCurrent) {
  Window w;
  if (!w.Open(SmallHidden())) GTEST_SKIP() << "no GL 3.3 context here (" << w.Error() << ")";
  SDL_GLContext own = SDL_GL_GetCurrentContext();
  std::string why;
  std::unique_ptr<Window::Helper> helper = w.MakeHelper(why);
  ASSERT_TRUE(helper) << why;
  EXPECT_EQ(SDL_GL_GetCurrentContext(), own);
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), w.Handle());
  const auto generation = Window::ContextGeneration();
  // On its thread it is current, with a GL of its own to ask.
  bool current = false;
  std::string renderer;
  std::thread t([&] {
    current = helper->MakeCurrent() && SDL_GL_GetCurrentContext() != own;
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
    Window::Helper::Release();
  });
  t.join();
  EXPECT_TRUE(current);
  EXPECT_FALSE(renderer.empty());
  helper.reset();
  // The window's context is untouched: still live, same generation.
  EXPECT_TRUE(Window::ContextLive());
  EXPECT_EQ(Window::ContextGeneration(), generation);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), own);
}

} // namespace
} // namespace render
