/*
 * Asks the driver for its graphics memory through two vendor queries, trying each only if its
 * extension is listed, and falls through to 0.
 */
#include "platform/render/GraphicsMemory.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace render {
namespace {

// The vendor memory queries' enum values, as the vendors' GL extensions number them.
constexpr GLenum kNvxDedicatedVidmemKb = 0x9047;  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;  // TEXTURE_FREE_MEMORY_ATI (4 values, KB)

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

} // namespace

int GraphicsMemory::QueryDriverMegabytes() {
  // Clears errors left by earlier GL calls, so each glGetError below reports on its own query.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (HasExtension("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    glGetIntegerv(kNvxDedicatedVidmemKb, &kb);
    // Kilobytes to whole megabytes, rounded down: 2097152 gives 2048, and anything under 1024
    // gives 0, the same as no answer.
    if (glGetError() == GL_NO_ERROR && kb > 0) return kb / 1024;
  }
  if (HasExtension("GL_ATI_meminfo")) {
    GLint info[4] = {0, 0, 0, 0};
    glGetIntegerv(kAtiTextureFreeMemory, info);
    if (glGetError() == GL_NO_ERROR && info[0] > 0) return info[0] / 1024;
  }
  return 0;
}

} // namespace render
