/*
 * Decides where written files go: a writable game folder keeps them, otherwise a per-user folder
 * named from the game folder's last path part and a 64-bit hash of its whole path is created and
 * the named files are redirected there. Each call first drops any earlier redirection, so it can
 * be called again.
 */
#include "core/write_folder.h"

#include <cstdint>
#include <cstdio>

#include "platform/files.h"

std::string write_folder;

namespace {

// FNV-1a over the path's bytes: two game folders of one name get two user folders.
std::uint64_t path_hash(const std::string& path) {
  // Standard 64-bit FNV-1a offset basis and prime; changing either moves every user's folder.
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : path) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string last_name(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  std::size_t slash = trimmed.rfind('/');
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  // "/games/qorv/" gives "qorv"; "/" stays "/" after trimming and becomes "game".
  return name.empty() || name == "/" ? "game" : name;
}

}  // namespace

std::string user_write_folder(const std::string& game_root) {
  std::string home = platform::user_data_home();
  if (home.empty()) return {};
  char hash[17];
  // Sixteen hex digits plus the terminator fill hash exactly.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(path_hash(game_root)));
  return home + "/qorv/" + last_name(game_root) + "-" + hash;
}

const std::string& choose_write_folder(const std::string& game_root, bool writable,
                                       const std::vector<std::string>& names) {
  write_folder.clear();
  // Cleared before the writable check so a redirect from an earlier call never outlives it.
  platform::redirect_written_files({}, {}, {});
  if (writable) return write_folder;
  std::string folder = user_write_folder(game_root);
  if (folder.empty() || !platform::create_host_folders(folder)) return write_folder;
  platform::redirect_written_files(game_root, folder, names);
  write_folder = folder;
  return write_folder;
}
