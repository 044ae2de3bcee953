#pragma once
// The battle tests that listen for a sound: a bank of one tone for the given sound ids in the
// test's folder, opened on the silent driver that keeps time.
#include <string>

#include "tests/battle/battle_test.h"
#include "tests/fixtures/sound_kit.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/sound/sound_test.h"

namespace battle_test {

// Opens the sound effects of dir/ACT/all.snd holding a tone of ms milliseconds for each id; the
// caller checks sfx_bank.is_open() and calls close_audio() at its end.
inline void open_tone_bank(fixtures::TempFolder& dir, std::initializer_list<int> ids, int ms = 500) {
  const kit::Bytes tone = kit::make_tone_wav(1000, ms);
  std::vector<kit::SndEntry> entries;
  for (int id : ids) entries.push_back({id, 1, tone});
  const kit::Bytes bank = kit::make_all_snd(entries);
  dir.write("ACT/all.snd", std::string(bank.begin(), bank.end()));
  use_silent_audio();
  start_audio();
}

}  // namespace battle_test
