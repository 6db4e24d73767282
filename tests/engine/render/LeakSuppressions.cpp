// LeakSanitizer reads this hook from the test binary: allocations made inside Mesa's GL driver
// (the offscreen render tests' context), which we neither own nor free, are not reported. Nothing
// of ours is suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n";
}
