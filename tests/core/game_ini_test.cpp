#include "core/game_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/log.h"
#include "tests/fixtures/game_ini_writer.h"
#include "tests/fixtures/temp_folder.h"

namespace {
using fixtures::IniSection;
using fixtures::TempFolder;

struct Outcome {
  int result;
  int music_off, wav_off, window, debug_keys;  // their flags
  int log_switch;
};

class GameIni : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(flag_bytes, 0, sizeof flag_bytes);
    set_error_log_switch(1);
    debug_keys_enabled = music_off_enabled = wav_off_enabled = 0;
  }
  Outcome read(const std::string& text) {
    dir.write("game.ini", text);
    int result = read_game_ini(nullptr, dir.str() + "\\GAME.INI");
    return {result,
            test_flag(flag_music_off),
            test_flag(flag_wav_off),
            test_flag(flag_ask_window),
            test_flag(flag_developer_keys),
            error_log_switch};
  }
  TempFolder dir;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.result == b.result && a.music_off == b.music_off && a.wav_off == b.wav_off &&
         a.window == b.window && a.debug_keys == b.debug_keys && a.log_switch == b.log_switch;
}
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "{result " << o.result << ", flags music/wav/window/keys " << o.music_off << o.wav_off
            << o.window << o.debug_keys << ", switch " << o.log_switch << "}";
}

TEST_F(GameIni, MissingOrEmptyFileChangesNothing) {
  EXPECT_EQ(read_game_ini(nullptr, dir.str() + "\\game.ini"), 0);
  EXPECT_EQ(test_flag(flag_music_off) + test_flag(flag_wav_off) + test_flag(flag_ask_window) +
                test_flag(flag_developer_keys),
            0);
  EXPECT_EQ(error_log_switch, 1);
  EXPECT_EQ(read("; nothing here\r\n"), (Outcome{0, 0, 0, 0, 0, 1}));
}

TEST_F(GameIni, HotKeyValuesReadAsANumber) {
  struct Case {
    const char* value;
    bool on;
  };
  const Case cases[] = {{"1", true},   {"01", true},          {"1x", true},   {" 1", true},
                        {"+1", true},  {"2", false},          {"yes", false}, {"", false},
                        {"-1", false}, {"4294967297", false}, {"11", false}, {"19", false},
                        // Quotes keep the blanks inside them: the number is read past a
                        // leading tab or carriage return, as atoi reads it, but a byte just
                        // outside that range stops it.
                        {"\" 1\"", true}, {"\"\t1\"", true}, {"\"\r1\"", true}, {"\"\b1\"", false},
                        {"\"\x0e" "1\"", false}};
  // Whatever the log switch was before (a reread after the developer keys turned it off), the
  // value decides it: boxes with the keys on, the log file without.
  for (int switch_before : {1, 0}) {
    for (const Case& c : cases) {
      SetUp();
      set_error_log_switch(switch_before);
      Outcome got = read(fixtures::game_ini_text({{"debug", {{"hot_key", c.value}}}}));
      EXPECT_EQ(got, (Outcome{1, 0, 0, 0, c.on, c.on ? 0 : 1}))
          << "hot_key=" << c.value << " switch before " << switch_before;
      EXPECT_EQ(debug_keys_enabled, c.on ? 1 : 0) << "hot_key=" << c.value;
    }
  }
}

TEST_F(GameIni, SectionsAndKeysIgnoreCase) {
  EXPECT_EQ(read(fixtures::game_ini_text({{"DEBUG", {{"HOT_KEY", "1"}}}})),
            (Outcome{1, 0, 0, 0, 1, 0}));
  SetUp();
  EXPECT_EQ(read(fixtures::game_ini_text({{"sound", {{"MUSIC_OFF", "1"}, {"Wav_Off", "1"}}},
                                          {"Screen", {{"WINDOW", "1"}}}})),
            (Outcome{1, 1, 1, 1, 0, 1}));
  SetUp();
  // Every capital of a name counts, 'A' too.
  EXPECT_EQ(read(fixtures::game_ini_text({{"SOUND", {{"WAV_OFF", "1"}}}})), (Outcome{1, 0, 1, 0, 0, 1}));
}

TEST_F(GameIni, EachSwitchSetsItsFlag) {
  EXPECT_EQ(read(fixtures::standard_game_ini("1", "0", "0", "0")), (Outcome{1, 1, 0, 0, 0, 1}));
  SetUp();
  EXPECT_EQ(read(fixtures::standard_game_ini("0", "1", "0", "0")), (Outcome{1, 0, 1, 0, 0, 1}));
  SetUp();
  EXPECT_EQ(read(fixtures::standard_game_ini("0", "0", "0", "1")), (Outcome{1, 0, 0, 1, 0, 1}));
  SetUp();
  EXPECT_EQ(read(fixtures::standard_game_ini("1", "1", "1", "1")), (Outcome{1, 1, 1, 1, 1, 0}));
}

TEST_F(GameIni, KeysOfUnknownSectionsAreIgnored) {
  // Not read as the kind of the section before them.
  EXPECT_EQ(read(fixtures::game_ini_text(
                {{"SOUND", {{"wav_off", "0"}}},
                 {"other", {{"music_off", "1"}, {"hot_key", "1"}, {"window", "1"}}}})),
            (Outcome{1, 0, 0, 0, 0, 1}));
  SetUp();
  // Keys in the wrong known section are not taken either.
  EXPECT_EQ(
      read(fixtures::game_ini_text({{"screen", {{"hot_key", "1"}}}, {"debug", {{"window", "1"}}}})),
      (Outcome{1, 0, 0, 0, 0, 1}));
}

// The list of section names, a section's list of keys and a value are each read whole, however
// long: a switch written after a kilobyte of names still counts.
TEST_F(GameIni, SwitchesAfterAKilobyteOfNamesStillCount) {
  std::vector<IniSection> sections;
  for (int i = 0; i < 40; ++i) sections.push_back({"notes_section_" + std::string(20, char('a' + i % 26)) + std::to_string(i), {}});
  sections.push_back({"debug", {{"hot_key", "1"}}});
  EXPECT_EQ(read(fixtures::game_ini_text(sections)), (Outcome{1, 0, 0, 0, 1, 0})) << "after long section names";
  SetUp();
  IniSection sound{"SOUND", {}};
  for (int i = 0; i < 40; ++i) sound.keys.push_back({"comment_key_" + std::string(20, 'k') + std::to_string(i), "0"});
  sound.keys.push_back({"wav_off", "1"});
  EXPECT_EQ(read(fixtures::game_ini_text({sound})), (Outcome{1, 0, 1, 0, 0, 1})) << "after long key names";
  SetUp();
  EXPECT_EQ(read(fixtures::game_ini_text({{"screen", {{"window", std::string(1100, '0') + "1"}}}})),
            (Outcome{1, 0, 0, 1, 0, 1}))
      << "a value longer than a kilobyte";
}

TEST_F(GameIni, RememberedSwitchesOutlastTheResetOfAllFlags) {
  read(fixtures::standard_game_ini("1", "1", "1", "1"));
  EXPECT_EQ(music_off_enabled, 1);
  EXPECT_EQ(wav_off_enabled, 1);
  EXPECT_EQ(debug_keys_enabled, 1);
  std::memset(flag_bytes, 0, sizeof flag_bytes);  // the new-game reset
  reapply_game_ini_flags();
  int set = 0;
  for (int n = 0; n < 16384; ++n) set += test_flag(n);
  EXPECT_EQ(set, 3);
  EXPECT_EQ(test_flag(flag_music_off) + test_flag(flag_wav_off) + test_flag(flag_developer_keys), 3);
  EXPECT_EQ(test_flag(flag_ask_window), 0);  // the window question is asked once, at start-up
}

TEST_F(GameIni, ResetWithoutSwitchesLeavesEveryFlagClear) {
  read(fixtures::standard_game_ini("0", "0", "2", "0"));
  std::memset(flag_bytes, 0, sizeof flag_bytes);
  reapply_game_ini_flags();
  for (int n = 0; n < 16384; ++n) ASSERT_EQ(test_flag(n), 0) << n;
}

// The reader takes what it can and says nothing about the rest: broken lines, unknown sections
// and keys and values other than 0 or 1 write no line to debug.txt, and the switches it could use
// still work.
TEST(GameIniReport, WhatTheReaderCannotUseIsPassedOverInSilence) {
  struct Case {
    const char* name;
    std::string text;
    bool window;  // the window question's flag afterwards
  } cases[] = {
      {"sound", "[screen]\r\nwindow=1\r\n[SOUND]\r\nmusic_off=0\r\nwav_off=1\r\n[debug]\r\nhot_key=0\r\n", true},
      {"broken header", "[screen\r\nwindow=1\r\n", false},
      {"line before any section", "window=1\r\n[screen]\r\nwindow=1\r\n", true},
      {"unknown section", "[sceen]\r\nwindow=1\r\n", false},
      {"unknown keys", "[screen]\r\nwidow=1\r\n[SOUND]\r\nmusic=1\r\n[debug]\r\nhotkey=1\r\n", false},
      {"nonsense values", "[screen]\r\nwindow=1x\r\n[SOUND]\r\nmusic_off=7\r\nwav_off=-\r\n", true},
      {"ten broken lines", "x1\r\nx2\r\nx3\r\nx4\r\nx5\r\nx6\r\nx7\r\nx8\r\nx9\r\nx10\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir{true};
    std::memset(flag_bytes, 0, sizeof flag_bytes);
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    dir.write("game.ini", c.text);
    read_game_ini(nullptr, dir.str() + "\\game.ini");
    const std::string log = dir.read("debug.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 0) << log;
    EXPECT_EQ(test_flag(flag_ask_window) != 0, c.window);
    debug_keys_enabled = music_off_enabled = wav_off_enabled = 0;
  }
  std::memset(flag_bytes, 0, sizeof flag_bytes);
}

}  // namespace
