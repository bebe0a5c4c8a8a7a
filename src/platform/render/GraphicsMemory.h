#pragma once
// What the current GL context's driver says about graphics memory, in MB: the dedicated video
// memory where the driver offers the NVIDIA query (GL_NVX_gpu_memory_info), else the free
// texture memory of the ATI/AMD query (GL_ATI_meminfo); 0 when it offers neither (Mesa's
// software and most integrated drivers). Needs a current context.

namespace render {

class GraphicsMemory {
public:
  static int QueryDriverMegabytes();
};

} // namespace render
