// Every test program runs on the headless backend unless QORV_BACKEND names another, so that a
// program run by hand outside ctest records its message boxes, draws into the memory display
// and mixes silently, as it does under ctest.
#include <cstdlib>

namespace {

const bool headless_by_default = setenv("QORV_BACKEND", "headless", 0) == 0;

}  // namespace
