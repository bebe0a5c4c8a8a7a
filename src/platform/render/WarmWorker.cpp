#include "platform/render/WarmWorker.h"

#include <algorithm>
#include <cstdlib>

#include <GL/gl.h>

#include "platform/engine/Log.h"

namespace render {

namespace {

// Whether Mesa was told to keep no shader cache (its own switches, read as it reads them): then
// what the helper compiles reaches no other context.
bool ShaderCacheOff() {
  for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
    const char* value = std::getenv(name);
    if (!value) continue;
    const std::string v(value);
    for (const char* yes : {"1", "true", "TRUE", "True", "y", "Y", "yes", "YES", "Yes"})
      if (v == yes) return true;
  }
  return false;
}

} // namespace

std::unique_ptr<WarmWorker> WarmWorker::Start(Window& window, int shadowMapSize, std::string& why) {
  if (ShaderCacheOff()) {
    why = "the driver's shader cache is off";
    return nullptr;
  }
  std::unique_ptr<Window::Helper> context = window.MakeHelper(why);
  if (!context) return nullptr;
  return std::unique_ptr<WarmWorker>(new WarmWorker(window, std::move(context), shadowMapSize));
}

WarmWorker::WarmWorker(Window& window, std::unique_ptr<Window::Helper> context, int shadowMapSize)
    : window_(window), context_(std::move(context)), shadowMapSize_(shadowMapSize) {
  thread_ = std::thread([this] { Run(); });
}

WarmWorker::~WarmWorker() {
  Stop();
  if (thread_.joinable()) thread_.join();
  context_.reset(); // not current anywhere now
}

void WarmWorker::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
}

void WarmWorker::Give(const std::vector<Renderer::WarmJob>& jobs, int key, glm::ivec2 size, std::size_t first) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (key != key_ || jobs.size() < jobs_.size()) {
      key_ = key;
      jobs_ = jobs;
      drawn_ = std::min(first, jobs.size());
      ++list_;
    } else {
      jobs_.insert(jobs_.end(), jobs.begin() + static_cast<std::ptrdiff_t>(jobs_.size()), jobs.end());
    }
    size_ = size;
  }
  wake_.notify_all();
}

bool WarmWorker::Ready(std::size_t index) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failed_ || stop_ || drawn_ > index + 1 || drawn_ >= jobs_.size();
}


void WarmWorker::Run() {
  if (!context_->MakeCurrent()) {
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_ = true;
    return;
  }
  {
    Renderer::Options options;
    options.shadowMapSize = shadowMapSize_;
    options.drawInterface = false;
    Renderer renderer(window_, options); // its programs compiled in this thread's context
    std::unique_lock<std::mutex> lock(mutex_);
    failed_ = !renderer.Ready();
    while (!stop_ && !failed_) {
      if (drawn_ >= jobs_.size()) {
        wake_.wait(lock);
        continue;
      }
      const Renderer::WarmJob job = jobs_[drawn_];
      const std::uint64_t list = list_;
      const int key = key_;
      const glm::ivec2 size = size_;
      lock.unlock();
      // The driver's own copies reach no cache: the renderer's own warm-up draws those.
      if (!job.DriverCopy()) {
        if (key != renderer.warmKey_) renderer.warmKey_ = key;
        renderer.RunWarmJob(job, size);
        glFinish(); // compiled now, not when the context next flushes
        renderer.BuildPrograms(&job);
      }
      lock.lock();
      if (list == list_) ++drawn_;
    }
  } // the renderer's GL objects are freed in this thread's context
  Window::Helper::Release();
}

} // namespace render
