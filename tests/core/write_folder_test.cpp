/*
 * Tests how the folder for written files is chosen and how later file calls follow it. A writable
 * game folder gives the empty string and relative paths stay in it; otherwise the choice is a
 * folder under the data home's qorv folder, named from the game folder plus a dash, and
 * create_folder and write_file_atomic land there. ScopedEnv restores each variable it changed, and
 * ChoiceUndone clears the choice so the next test starts unredirected.
 */
#include "core/write_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "tests/fixtures/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using fixtures::TempFolder;

// One environment variable set (or unset) for a test and put back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // An unset variable leaves old_ empty, so the destructor unsets it again rather than setting
    // it to an empty value.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The folder choice and the redirection taken off when a test ends.
struct ChoiceUndone {
  ~ChoiceUndone() { choose_write_folder({}, true, {}); }
};

TEST(WriteFolder, AWritableGameFolderKeepsItsFilesAndAnotherSendsThemToTheUsersFolder) {
  TempFolder home;
  TempFolder game(true);
  ScopedEnv data("XDG_DATA_HOME", home.str().c_str());
  ChoiceUndone undo;

  EXPECT_EQ(choose_write_folder(game.str(), true, {"Save"}), "");
  ASSERT_TRUE(platform::create_folder("Save"));
  EXPECT_TRUE(fs::is_directory(game.path() / "Save"));

  const std::string& folder = choose_write_folder(game.str(), false, {"Save"});
  ASSERT_NE(folder, "");
  EXPECT_EQ(fs::path(folder).parent_path(), home.path() / "qorv");
  // rfind at position 0 is a prefix test: the name must start with the game folder's name and a
  // dash.
  EXPECT_EQ(fs::path(folder).filename().string().rfind(game.path().filename().string() + "-", 0), 0u);
  EXPECT_TRUE(fs::is_directory(folder));  // made, with the folders above it
  ASSERT_TRUE(platform::create_folder("Save"));
  // The backslash path is found as Save/00.sav, so it is taken as a separator.
  ASSERT_TRUE(platform::write_file_atomic("Save\\00.sav", "s", 1));
  EXPECT_TRUE(fs::exists(fs::path(folder) / "Save/00.sav"));
  EXPECT_FALSE(fs::exists(game.path() / "Save/00.sav"));
}

TEST(WriteFolder, EachGameFolderHasItsOwnAndNoDataHomeKeepsTheGameFolder) {
  TempFolder home;
  ChoiceUndone undo;
  {
    ScopedEnv data("XDG_DATA_HOME", home.str().c_str());
    EXPECT_NE(user_write_folder("/games/one/qorv"), user_write_folder("/games/two/qorv"));
    EXPECT_EQ(user_write_folder("/games/one/qorv"), user_write_folder("/games/one/qorv"));
  }
  {
    // A relative XDG_DATA_HOME is ignored for $HOME/.local/share, as the convention asks.
    ScopedEnv data("XDG_DATA_HOME", "relative");
    ScopedEnv user_home("HOME", home.str().c_str());
    EXPECT_EQ(fs::path(user_write_folder("/g")).parent_path(), home.path() / ".local/share/qorv");
  }
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv user_home("HOME", nullptr);
  // With neither variable set there is no user folder, so the game folder is kept even though it
  // is not writable.
  EXPECT_EQ(choose_write_folder("/nowhere/game", false, {"Save"}), "");
}

}  // namespace
