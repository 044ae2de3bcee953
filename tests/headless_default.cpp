// Linked into every test program and fuzz program: they run on the headless backend (a memory
// framebuffer, scripted input, no sound device) unless QORV_BACKEND names one, so that a program
// started by hand, outside ctest, tests what ctest's run tests. Set before main, ahead of any
// test's first look at the backend; a test that needs SDL sets QORV_BACKEND itself.
#include <cstdlib>

namespace {

const bool qorv_headless_by_default = [] { return setenv("QORV_BACKEND", "headless", 0) == 0; }();

}  // namespace
