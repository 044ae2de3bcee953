// Linked into every test program (not the fuzz programs, whose corpus paths are relative to where
// they are started): the program works in its own build folder, as ctest starts it, so that what
// the game writes into its current folder (debug.txt, saves, shots) never lands in the folder a
// program run by hand was started from.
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

const bool qorv_in_own_folder = run_in_own_folder();

}  // namespace
