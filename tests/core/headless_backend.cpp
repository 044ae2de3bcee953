// The core test programs run on the headless backend whether or not the environment names one:
// its scripted input, recorded message boxes and test clock are the devices they test against.
#include <cstdlib>

namespace {
[[maybe_unused]] const int core_tests_backend = setenv("QORV_BACKEND", "headless", 1);
}  // namespace
