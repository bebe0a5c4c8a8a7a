#pragma once
// The game's window and its GL 3.3 core context (SDL2). Resizable, high-DPI aware (the drawable
// size in pixels may be larger than the window size in screen units), with a fullscreen toggle
// and a vertical-sync setting. Works with SDL_VIDEODRIVER=offscreen, where there is no display
// at all and the window is only a surface to draw into.
//
// One window at a time. The run loop calls PollEvents() once per frame before stepping the
// engine: the window handles its own events (focus, close, F11 or Alt+Enter for fullscreen)
// and passes every event on to the listeners (input).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Bitmap.h"

union SDL_Event;
struct SDL_Window;

namespace render {

class Window {
public:
  struct Options {
    std::string title = "Citydrive";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool hidden = false; // tests and benchmarks draw without showing anything
    int vsync = 1;       // swap interval: 0 off, 1 every display refresh
  };

  using EventListener = std::function<void(const SDL_Event&)>;
  using FocusListener = std::function<void(bool focused)>;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current. False (with the reason in Error()) when
  // no video driver or no GL 3.3 context is available.
  bool Open(const Options& options);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Handles pending events; false once the player asked to close the window.
  bool PollEvents();
  bool QuitRequested() const { return quitRequested_; }
  // Gives the event to the window's own handling and the listeners (PollEvents does this).
  void HandleEvent(const SDL_Event& event);

  // Listeners get every event after the window handled it. The id removes the listener.
  int AddEventListener(EventListener listener);
  // Called when the window gains or loses the keyboard focus, or is minimised (false) and
  // restored (true): the game pauses on focus loss.
  int AddFocusListener(FocusListener listener);
  void RemoveListener(int id);
  bool HasFocus() const { return focused_; }

  // Size in pixels of what is drawn (differs from the window size on high-DPI screens).
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // Asks for a new window size (screen units); ignored while fullscreen.
  void SetSize(int width, int height);

  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Fullscreen() const { return fullscreen_; }

  // 0 off, 1 on. A driver that refuses leaves the interval as it was (logged once).
  void SetVsync(int interval);
  int Vsync() const { return vsync_; }

  // The picture the desktop shows for the window (ignored where there is none to show).
  void SetIcon(const Bitmap& picture);

  // Keeps the display awake while the window is open (true), or lets the system's screen
  // saver and sleep timeout apply (false, the default).
  void SetKeepAwake(bool awake);
  bool KeepAwake() const { return keepAwake_; }

  void Swap();
  SDL_Window* Handle() const { return window_; }

  // A second GL context of the same kind as the window's, sharing nothing with it, on a hidden
  // 1x1 window of its own with the same pixel formats: a helper thread draws with it (the
  // renderer's warm-up). Made and destroyed on the window's thread, used on the helper's.
  class Helper {
  public:
    ~Helper();
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    // Makes the context current on the calling thread; false when the driver refuses.
    bool MakeCurrent();
    // Leaves the calling thread with no current context.
    static void Release();

  private:
    friend class Window;
    Helper() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
  };
  // Null (with the reason in `why`) when the driver gives no second context; the window's
  // context stays current either way.
  std::unique_ptr<Helper> MakeHelper(std::string& why);

  // Bumped every time a context is made or destroyed: GL objects made under another
  // generation are stale and must be made again (or not deleted).
  static std::uint32_t ContextGeneration() { return generation_; }
  static bool ContextLive() { return live_; }

private:
  struct Listener {
    int id;
    EventListener event;
    FocusListener focus;
  };
  void NotifyFocus(bool focused);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  std::vector<Listener> listeners_;
  int nextId_ = 1;
  bool quitRequested_ = false;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool keepAwake_ = false;
  int vsync_ = 0;
  bool vsyncWarned_ = false;

  static inline std::uint32_t generation_ = 0;
  static inline bool live_ = false;
};

} // namespace render
