// The interface tests (and the field drawing's) run on the headless platform, whose message boxes
// are recorded and whose mixer lets the sound counters see every sample, also when a test program
// is started by hand outside ctest. A backend already chosen in the environment stays.
#include <cstdlib>

namespace {
const int headless_backend = setenv("QORV_BACKEND", "headless", 0);
}  // namespace
