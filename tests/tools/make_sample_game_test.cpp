// make-sample-game's command line: the usage on --help, a refusal of what it does not know
// (nothing written), and the sample game written into the folder it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/temp_folder.h"

namespace {

// Result of one run of the tool: its exit status and what it wrote to standard output and standard
// error.
struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun run_tool(const fixtures::TempFolder& dir, const std::string& args) {
  // Running from inside the folder makes the tool write relative to it. Both output streams go to
  // files there. The arguments are pasted unquoted, so "--debug-keys --help" reaches the tool as
  // two words.
  const std::string command =
      "cd '" + dir.str() + "' && '" MAKE_SAMPLE_GAME "' " + args + " >tool.out 2>tool.err";
  const int status = std::system(command.c_str());
  // A tool that did not exit normally, for example one killed by a signal, reports -1, which
  // matches no expected status.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("tool.out"), dir.read("tool.err")};
}

// The folder holds nothing but the tool's two output files.
int entries_besides_output(const fixtures::TempFolder& dir) {
  int n = 0;
  // The iterator does not recurse, so a written game folder counts as one entry.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename() != "tool.out" && e.path().filename() != "tool.err") ++n;
  return n;
}

TEST(MakeSampleGame, HelpPrintsTheUsageAndWritesNothing) {
  // Help still wins when another known option comes before it.
  for (const char* help : {"--help", "-h", "--debug-keys --help"}) {
    SCOPED_TRACE(help);
    fixtures::TempFolder dir;
    const ToolRun r = run_tool(dir, help);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: make-sample-game", 0), 0u) << r.out;
    EXPECT_EQ(entries_besides_output(dir), 0);
  }
}

TEST(MakeSampleGame, RefusesWhatItDoesNotKnowAndWritesNothing) {
  // These are no arguments, an unknown option, a missing folder, two folders, and a repeated
  // option.
  for (const char* args : {"", "--debug", "-x game", "--debug-keys", "game other", "--debug-keys --debug-keys game"}) {
    SCOPED_TRACE(args);
    fixtures::TempFolder dir;
    const ToolRun r = run_tool(dir, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: make-sample-game"), std::string::npos) << r.err;
    EXPECT_EQ(entries_besides_output(dir), 0);
  }
}

TEST(MakeSampleGame, WritesTheGameIntoTheFolderGiven) {
  const struct {
    const char* args;
    bool debug_keys;
  } cases[] = {{"game", false}, {"--debug-keys game", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fixtures::TempFolder dir;
    ASSERT_EQ(run_tool(dir, c.args).status, 0) << dir.read("tool.err");
    EXPECT_FALSE(dir.read("game/ObjData.GLL").empty());
    // hot_key=1 is in game.ini only when --debug-keys was given.
    EXPECT_EQ(dir.read("game/game.ini").find("hot_key=1") != std::string::npos, c.debug_keys) << dir.read("game/game.ini");
  }
}

}  // namespace
