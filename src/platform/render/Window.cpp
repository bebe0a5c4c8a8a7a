/*
 * Owns one SDL window and its OpenGL 3.3 core context, and turns SDL's event queue into quit and
 * focus state and listener calls. Open comes first: without a window the setters do nothing and
 * the sizes read as zero. The generation number changes when a context is made and again when it
 * goes, so holders of GL names, such as UiRenderer with its atlases, can tell which belong to the
 * present context. MakeHelper adds a hidden window with an unshared context for work on another
 * thread.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include "platform/engine/Log.h"

namespace render {

Window::~Window() { Close(); }

bool Window::Open(const Options& options) {
  Close();
  error_.clear();
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no video driver: ") + SDL_GetError();
    return false;
  }
  // SDL keeps these attributes globally and reads them when a window or context is created, so
  // they are set before both. The reset drops values left by earlier code.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    error_ = std::string("window not created: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    // Null again, so Close and the setters treat a failed Open as no window at all.
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  ++generation_;
  live_ = true;
  fullscreen_ = options.fullscreen;
  quitRequested_ = false;
  focused_ = true;
  vsyncWarned_ = false;
  // -1 equals neither 0 nor 1, so the SetVsync call below is not skipped as unchanged.
  vsync_ = -1;
  SetVsync(options.vsync);
  // SDL keeps the display awake while it has a window; the game asks for that itself.
  keepAwake_ = true;
  // The flag differs from the argument here, so the call gets past the no-change test and reaches
  // SDL.
  SetKeepAwake(false);
  return true;
}

void Window::Close() {
  if (!window_) return;
  if (context_) {
    // The context is released before it is deleted, and deleted before the window it draws to.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  ++generation_;
  live_ = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !quitRequested_;
}

void Window::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) quitRequested_ = true;
  // F11 or Alt+Enter: fullscreen on and off.
  if (e.type == SDL_KEYDOWN && !e.key.repeat &&
      (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
    ToggleFullscreen();
  // Helper windows feed the same queue; the id test keeps their events from changing this window's
  // focus or quit state.
  if (e.type == SDL_WINDOWEVENT && window_ && e.window.windowID == SDL_GetWindowID(window_)) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: NotifyFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: NotifyFocus(false); break;
    // SDL sends SDL_QUIT by itself only when the last window closes, which a living helper window
    // prevents.
    case SDL_WINDOWEVENT_CLOSE: quitRequested_ = true; break;
    default: break;
    }
  }
  // By index: a listener may add or remove listeners.
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].event) {
      // Called through a copy: a listener that adds or removes entries can move or destroy the
      // stored function while it runs.
      EventListener call = listeners_[i].event;
      call(e);
    }
}

void Window::NotifyFocus(bool focused) {
  // Losing focus and then being minimized gives two events but one call to the listeners.
  if (focused == focused_) return;
  focused_ = focused;
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].focus) {
      FocusListener call = listeners_[i].focus;
      call(focused);
    }
}

int Window::AddEventListener(EventListener listener) {
  // Both kinds of listener draw ids from one counter, so RemoveListener needs no kind. The empty
  // function marks which loop skips the entry.
  listeners_.push_back({nextId_, std::move(listener), nullptr});
  return nextId_++;
}

int Window::AddFocusListener(FocusListener listener) {
  listeners_.push_back({nextId_, nullptr, std::move(listener)});
  return nextId_++;
}

void Window::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 s(0);
  if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

// In screen coordinates, not pixels: with highDpi on a display scaled by two, 800x600 here is
// 1600x1200 in DrawableSize.
glm::ivec2 Window::WindowSize() const {
  glm::ivec2 s(0);
  if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

void Window::SetSize(int width, int height) {
  if (window_ && !fullscreen_) SDL_SetWindowSize(window_, width, height);
}

void Window::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
  else
    engine::Log::Warning(std::string("fullscreen switch refused: ") + SDL_GetError());
}

void Window::SetVsync(int interval) {
  interval = interval > 0 ? 1 : 0;
  if (!window_ || interval == vsync_) return;
  if (SDL_GL_SetSwapInterval(interval) == 0) {
    vsync_ = interval;
  } else {
    // A first refusal turns -1 into 0, so asking for 0 later is skipped while asking for 1 tries
    // again. After an earlier success the old value stays.
    if (vsync_ < 0) vsync_ = 0;
    if (!vsyncWarned_) engine::Log::Debug(std::string("vertical sync setting refused: ") + SDL_GetError());
    vsyncWarned_ = true;
  }
}

void Window::SetIcon(const Bitmap& picture) {
  if (!window_ || picture.Empty()) return;
  // SDL only reads the pixels while setting the icon, so the surface may borrow them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.Pixels().data()), picture.Width(), picture.Height(), 32, picture.Width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void Window::SetKeepAwake(bool awake) {
  if (!window_ || awake == keepAwake_) return;
  keepAwake_ = awake;
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::unique_ptr<Window::Helper> Window::MakeHelper(std::string& why) {
  if (!window_ || !context_) {
    why = "no window";
    return nullptr;
  }
  std::unique_ptr<Helper> helper(new Helper());
  // The GL attributes set for the window still hold: the same kind of context and formats.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  helper->window_ = SDL_CreateWindow("Citydrive helper", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (helper->window_) helper->context_ = SDL_GL_CreateContext(helper->window_);
  // Read before the next SDL call, which could replace the error text.
  if (!helper->context_) why = SDL_GetError();
  // Creating a context makes it current: the window's is made current again.
  SDL_GL_MakeCurrent(window_, context_);
  // Dropping the helper here also destroys its window if only the context failed.
  if (!helper->context_) return nullptr;
  return helper;
}

Window::Helper::~Helper() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool Window::Helper::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

// Acts on the calling thread, so the thread that made the context current must call it before the
// helper is destroyed elsewhere, as WarmWorker::Run does at its end.
void Window::Helper::Release() { SDL_GL_MakeCurrent(nullptr, nullptr); }

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

} // namespace render
