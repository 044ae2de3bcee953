// Every test program runs on the headless backend unless QORV_BACKEND names another, so that a
// program run by hand outside ctest records its message boxes, draws into the memory display
// and mixes silently, as it does under ctest. It also runs in its own build folder, as ctest
// starts it, so that what the game writes into its current folder (debug.txt, saves, shots)
// never lands in the folder it was started from.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

bool run_in_own_folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  std::filesystem::current_path(self.parent_path(), error);
  return !error;
}

const bool headless_by_default = setenv("QORV_BACKEND", "headless", 0) == 0;
const bool in_own_folder = run_in_own_folder();

}  // namespace
