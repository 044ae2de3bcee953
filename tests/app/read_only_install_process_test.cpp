// The sample game installed where the player cannot write (a package's folder, a disc, another
// user's install): played through and loaded back, run with the rights of a user who may not
// write the game folder. The game's data is read as it is from a writable folder, and what the
// game writes (debug.txt, the saves, User.cfg, fame.dat, the screenshot) goes to the user's own
// folder under XDG_DATA_HOME; the game folder is left exactly as installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/fixtures/sample_game.h"
#include "tests/fixtures/temp_folder.h"

namespace {
namespace fs = std::filesystem;

constexpr unsigned nobody = 65534;

// Every entry below folder with its size and time of change.
std::map<std::string, std::string> listing(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    out[fs::relative(e.path(), folder).string()] =
        std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return out;
}

// Takes write permission off every file and folder below (and of) folder, or gives it back.
void set_writable(const fs::path& folder, bool writable) {
  const auto perms = writable ? fs::perm_options::add : fs::perm_options::remove;
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    fs::permissions(e.path(), write, perms);
  fs::permissions(folder, write, perms);
}

// The lines of a debug.txt, but for the game folder's path, which differs between two installs.
std::set<std::string> lines_of(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Path:", 0) != 0) lines.insert(line);
  return lines;
}

// The sample game played from input script in the game folder game, as a user who cannot
// write it: the program and the script copied where that user can read them, its own data
// folder data_home. The shell's status.
int play(const fs::path& root, const fs::path& game, const fs::path& data_home, const char* script) {
  // Run as root, the game would write anywhere: it runs as the unprivileged user instead.
  const std::string drop = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = "cd '" + game.string() + "' && " + drop + "env QORV_BACKEND=headless QORV_SEED=1 XDG_DATA_HOME='" +
                              data_home.string() + "' QORV_INPUT='" + (root / script).string() + "' '" +
                              (root / "qorv").string() + "' >'" + (root / "qorv.out").string() + "' 2>&1";
  return std::system(command.c_str());
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadOnlyInstall, PlaysWholeAndWritesOnlyIntoTheUsersFolder) {
  fixtures::TempFolder dir;
  const fs::path root = dir.path();
  const fs::path game = root / "game", home = root / "home", writable_game = root / "writable";
  ASSERT_TRUE(fixtures::write_sample_game(game));
  ASSERT_TRUE(fixtures::write_sample_game(writable_game));
  fs::create_directories(home);
  for (const char* script : {"play_through.txt", "title_load.txt"})
    fs::copy_file(fs::path(QORV_INPUT_DIR) / script, root / script);
  fs::copy_file(QORV_EXE, root / "qorv");
  std::ofstream(root / "qorv.out").put('\n');
  // The unprivileged user reaches the folder, runs the program, writes its data home, its
  // output and the folder of the writable install.
  fs::permissions(root, fs::perms::all);
  fs::permissions(root / "qorv.out", fs::perms::all);
  if (::geteuid() == 0) {
    const std::string give = "chown -R 65534:65534 '" + home.string() + "' '" + writable_game.string() + "'";
    ASSERT_EQ(std::system(give.c_str()), 0);
  }
  set_writable(game, false);
  const std::map<std::string, std::string> installed = listing(game);

  // The same plays in the writable install give the lines the game traces when nothing stops it.
  std::set<std::string> writable_logs[2], logs[2];
  const char* scripts[2] = {"play_through.txt", "title_load.txt"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(play(root, writable_game, home, scripts[i]), 0) << read_text(root / "qorv.out");
    writable_logs[i] = lines_of(read_text(writable_game / "debug.txt"));
    ASSERT_EQ(play(root, game, home, scripts[i]), 0) << read_text(root / "qorv.out");
    ASSERT_TRUE(fs::is_directory(home / "qorv"));
    const fs::path mine = fs::directory_iterator(home / "qorv")->path();
    logs[i] = lines_of(read_text(mine / "debug.txt"));
    // Every line the writable play traced (each battle's start and end, the save, the load) and
    // one more: the folder the files went to.
    const std::string named = "Files written to:" + mine.string() + " \r";
    EXPECT_EQ(logs[i].count(named), 1u) << scripts[i] << ": debug.txt names the folder";
    logs[i].erase(named);
    EXPECT_EQ(logs[i], writable_logs[i]) << scripts[i];
    if (i == 0) {
      for (const char* file : {"fame.dat", "Pic/0000.bmp", "User.cfg"})
        EXPECT_EQ(read_text(mine / file), read_text(writable_game / file)) << file;
      for (const char* file : {"Save/00.sav", "Save/01.sav"})  // dated: made, not compared
        EXPECT_TRUE(fs::is_regular_file(mine / file)) << file;
    }
  }
  EXPECT_TRUE(std::any_of(logs[0].begin(), logs[0].end(), [](const std::string& l) { return l.rfind("End Call Fight:", 0) == 0; }))
      << "a battle was fought";
  EXPECT_TRUE(std::any_of(logs[1].begin(), logs[1].end(), [](const std::string& l) { return l.rfind("load_map[", 0) == 0; }))
      << "the save loaded back onto its map";
  EXPECT_EQ(listing(game), installed) << "nothing written into the game folder";
  set_writable(game, true);
}

}  // namespace
