// Linked into every test program (not the fuzz programs, whose corpus paths are relative to where
// they are started): the program works in its own build folder, as ctest starts it, so that what
// the game writes into its current folder (debug.txt, saves, shots) never lands in the folder a
// program run by hand was started from. The error log its tests wrote there goes when the program
// ends, so that no run leaves a log behind for the next one to find.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* log_name = "debug.txt";

void remove_own_log() {
  std::error_code error;
  std::filesystem::remove(log_name, error);
}

bool run_in_own_folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  std::filesystem::current_path(self.parent_path(), error);
  if (error) return false;
  // A log found here was left by a run of an older build: it is no one's record now.
  remove_own_log();
  std::atexit(remove_own_log);
  return true;
}

const bool qorv_in_own_folder = run_in_own_folder();

}  // namespace
