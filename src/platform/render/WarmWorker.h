#pragma once
// The warm-up's helper thread. A software rasteriser compiles the shaders of a pipeline state
// when it is first drawn with (~30-150 ms), and keeps what it compiled in its on-disk shader
// cache, where any context finds it again. While a loading screen is up the helper draws the
// renderer's warm-up jobs first, with a context of its own (Window::Helper) and a renderer of
// its own made in it: the compiling happens on this thread, and the renderer's own warm-up,
// running each job after the helper drew it, then finds the states in the cache (~1-10 ms each)
// instead of compiling them in a loading frame. Where the driver keeps no such cache the
// renderer's warm-up compiles them itself, as without the helper.
//
// The helper shares no GL object with the window's context: it compiles the same programs from
// the same sources and makes its own targets and pictures of each kind. It links a job's
// programs again after drawing it, so each state is compiled, and cached, as a program just
// linked compiles it: as the window's context asks for it (see Renderer::BuildPrograms).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace render {

class WarmWorker {
public:
  // Starts the thread with a context of its own, or gives null (with the reason in `why`) when
  // the window cannot make one or Mesa's shader cache is switched off (MESA_SHADER_CACHE_DISABLE).
  // `shadowMapSize`: the shadow map's side the jobs draw with.
  static std::unique_ptr<WarmWorker> Start(Window& window, int shadowMapSize, std::string& why);
  // Stops the thread (after the job it is drawing) and frees its context.
  ~WarmWorker();
  WarmWorker(const WarmWorker&) = delete;
  WarmWorker& operator=(const WarmWorker&) = delete;

  // The jobs to draw for the renderer's settings `key`, at window size `size`: with the same key
  // the list only grows (the helper goes on where it is), with another it starts again at job
  // `first` (those before it the renderer has drawn already).
  void Give(const std::vector<Renderer::WarmJob>& jobs, int key, glm::ivec2 size, std::size_t first);
  // Whether the renderer may draw job `index` of the list now: the helper drew it and the one
  // after (its compiled code is then on its way into the cache), drew them all, or gave up.
  bool Ready(std::size_t index) const;
  // Asks the thread to end after the job it is drawing; the destructor waits for it.
  void Stop();

private:
  WarmWorker(Window& window, std::unique_ptr<Window::Helper> context, int shadowMapSize);
  void Run();

  Window& window_;
  std::unique_ptr<Window::Helper> context_;
  int shadowMapSize_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Renderer::WarmJob> jobs_;
  int key_ = -1;
  glm::ivec2 size_{0};
  std::uint64_t list_ = 0; // bumped when the list starts again
  std::size_t drawn_ = 0;  // jobs of the list drawn
  bool stop_ = false;
  bool failed_ = false; // no context or no renderer on the thread: nothing to wait for
  std::thread thread_;
};

} // namespace render
