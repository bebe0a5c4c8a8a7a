// Mesa keeps a few allocations until the process exits; in the sanitizer build the renderer's
// tests would report them as leaks. Leak checking is off for this one test program (address and
// undefined-behaviour checks stay on).

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
