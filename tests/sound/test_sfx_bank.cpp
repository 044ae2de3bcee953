// The effect bank over an all.snd from the data kit: both storage types heard exactly, entries
// that cannot play, the wav_off flag, shared loads and their release, the handle pool.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/user_cfg.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"

#include "tests/sound/sound_test.h"

namespace {

constexpr int tone_ms = 100;  // 4410 frames

std::vector<std::int16_t> tone(int frequency) {
  return kit::tone_samples(frequency, tone_ms, 44100, 2, 9000);
}

// Stored bytes of the older layout: the format block, four bytes that are no "data" mark,
// the samples, then four bytes the loader does not take.
kit::Bytes older_layout(const std::vector<std::int16_t>& samples) {
  kit::Bytes stored = kit::type0_bytes(kit::make_wav(samples, 2, 44100));
  stored.erase(stored.begin() + 16, stored.begin() + 24);  // "data" and its length
  kit::Bytes mark = {'x', 'y', 0, 0};
  stored.insert(stored.begin() + 16, mark.begin(), mark.end());
  stored.insert(stored.end(), {1, 2, 3, 4});
  return stored;
}

class SfxBankTest : public SoundTest {
 protected:
  void SetUp() override {
    std::vector<kit::SndEntry> entries = {
        {1, 0, kit::type0_bytes(kit::make_wav(tone(440), 2, 44100))},
        {2, 1, kit::make_wav(tone(660), 2, 44100)},
        {3, 0, older_layout(tone(880))},
        {4, 2, kit::type0_bytes(kit::make_wav(tone(440), 2, 44100))},
        {5, 0, kit::Bytes(10, 0)},
        {7, 1, kit::Bytes(300, 0x55)},  // no sound the library knows
        {302, 1, kit::make_tone_wav(1000, 30, 22050, 1, 8)},
        {3000, 1, kit::make_wav(tone(220), 2, 44100)},
    };
    write("ACT/all.snd", kit::make_all_snd(entries));
    ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  }

  // Plays n at full volume, centred, and returns what the device mixes of it.
  std::vector<std::int16_t> hear(int n, int frames = 4410) {
    sfx_bank.Play(nullptr, n, 127, 0, 1, 0);
    return pull(frames);
  }
};

TEST_F(SfxBankTest, BothStorageTypesPlayTheirSamplesExactly) {
  struct Case {
    int n, frequency;
  };
  for (Case c : {Case{1, 440}, Case{2, 660}, Case{3, 880}, Case{3000, 220}}) {
    auto heard = hear(c.n);
    EXPECT_EQ(heard, tone(c.frequency)) << "entry " << c.n;
    sfx_bank.Update();
  }
}

// The library is handed a type-0 entry as the whole WAVE file it was stored from, header
// lengths and all, in either stored layout.
TEST_F(SfxBankTest, StoredEntriesAreGivenBackAsTheirWaveFiles) {
  for (auto [n, frequency] : {std::pair{1, 440}, std::pair{3, 880}}) {
    sfx_bank.Play(nullptr, n, 127, 0, 1, 0);
    EXPECT_EQ(sfx_bank.entry(n)->data, kit::make_wav(tone(frequency), 2, 44100)) << "entry " << n;
  }
}

TEST_F(SfxBankTest, EntriesThatCannotPlayAreRefusedWithoutHarm) {
  for (int n : {0, -3, 4, 5, 6, 7, 3001, 100000}) {
    sfx_bank.Play(nullptr, n, 127, 0, 1, 0);
    EXPECT_EQ(sfx_bank.playing_count(), 0) << "entry " << n;
    if (const SfxEntry* e = sfx_bank.entry(n)) {
      EXPECT_TRUE(e->data.empty()) << "entry " << n;
      EXPECT_EQ(e->refs, 0) << "entry " << n;
    }
  }
  // Types 2 and 3 and a type-0 entry too short for its header are reported, once each.
  for (int again = 0; again < 3; ++again) sfx_bank.Play(nullptr, 4, 127, 0, 1, 0);
  // "SfxBank::Play(%d)錯誤  音效檔案損壞"
  auto line = [](int n) {
    return "SfxBank::Play(" + std::to_string(n) +
           ")\xBF\xF9\xBB\x7E  \xAD\xB5\xAE\xC4\xC0\xC9\xAE\xD7\xB7\x6C\xC3\x61 \r\n";
  };
  EXPECT_EQ(read("debug.txt"), line(4) + line(5));
}

TEST_F(SfxBankTest, ADamagedEntryOpensOneBoxInDebugMode) {
  set_error_log_switch(0);
  platform::clear_recorded_boxes();
  for (int step = 0; step < 5; ++step) sfx_bank.Play(nullptr, 5, 127, 0, 1, 0);
  EXPECT_EQ(platform::recorded_boxes().size(), 1u);
  set_error_log_switch(1);
}

TEST_F(SfxBankTest, PlaySfxUsesTheSoundVolumeAndObeysWavOff) {
  set_flag(flag_wav_off);
  play_sfx(302, 1);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  clear_flag(flag_wav_off);
  play_sfx(302, 1);
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  play_sfx(0, 1);
  EXPECT_EQ(sfx_bank.playing_count(), 1);
}

// play_sfx plays the effect once, at the sound volume of the options: at full volume the tone
// exactly and then silence; at volume 0 nothing.
TEST_F(SfxBankTest, PlaySfxPlaysTheEffectOnceAtTheSoundVolume) {
  const int saved = sfx_volume;
  for (int volume : {127, 0}) {
    SCOPED_TRACE(volume);
    sfx_volume = volume;
    play_sfx(1, 1);
    auto heard = pull(2 * 4410);
    auto once = volume ? tone(440) : std::vector<std::int16_t>(2 * 4410, 0);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), heard.begin()));
    EXPECT_TRUE(std::all_of(heard.begin() + std::ptrdiff_t(once.size()), heard.end(), [](std::int16_t v) { return v == 0; }));
    platform::advance_fake_clock(300);
    sfx_bank.Update();
  }
  sfx_volume = saved;
}

TEST_F(SfxBankTest, OneLoadIsSharedAndFreedWithItsLastSample) {
  sfx_bank.Play(nullptr, 2, 127, 0, 1, 0);
  const std::uint8_t* first = sfx_bank.entry(2)->data.data();
  platform::advance_fake_clock(50);
  sfx_bank.Play(nullptr, 2, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.entry(2)->refs, 2);
  EXPECT_EQ(sfx_bank.entry(2)->data.data(), first);
  sfx_bank.Stop(2);  // the second, started last
  EXPECT_EQ(sfx_bank.entry(2)->refs, 1);
  EXPECT_FALSE(sfx_bank.entry(2)->data.empty());
  // The first ends 100 ms after it started; the update then frees the copy.
  platform::advance_fake_clock(49);
  sfx_bank.Update();
  EXPECT_EQ(sfx_bank.entry(2)->refs, 1);
  platform::advance_fake_clock(2);
  sfx_bank.Update();
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_EQ(sfx_bank.entry(2)->refs, 0);
  EXPECT_TRUE(sfx_bank.entry(2)->data.empty());
}

TEST_F(SfxBankTest, StopEndsTheSampleStartedLast) {
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  platform::advance_fake_clock(60);
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  sfx_bank.Stop(1);
  // The first goes on from its 60th millisecond: 2646 frames in.
  auto heard = pull(100);
  auto t = tone(440);
  EXPECT_TRUE(std::equal(heard.begin(), heard.end(), t.begin() + 2 * 2646));
}

// A talk script's stop ends the effect started last of that number, and only it.
TEST_F(SfxBankTest, StopSfxSilencesTheScriptsEffect) {
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  stop_sfx(2);  // not playing: nothing stops
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  stop_sfx(1);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_EQ(pull(100), std::vector<std::int16_t>(200, 0));
}

// An effect that ends before one started earlier gives back its own voice only: the earlier
// one plays on and is still the one that Stop ends.
TEST_F(SfxBankTest, AnEffectEndingFirstLeavesAnEarlierOneInHand) {
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);    // 100 ms
  sfx_bank.Play(nullptr, 302, 127, 0, 1, 0);  // 30 ms
  platform::advance_fake_clock(50);
  sfx_bank.Update();
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  EXPECT_EQ(sfx_bank.entry(302)->refs, 0);
  EXPECT_EQ(sfx_bank.entry(1)->refs, 1);
  sfx_bank.Stop(1);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_EQ(sfx_bank.entry(1)->refs, 0);
  EXPECT_EQ(pull(100), std::vector<std::int16_t>(200, 0));
}

// A sound the library refuses gives its voice back: however often it is asked for, the
// sixteen voices stay free for the effects that can play.
TEST_F(SfxBankTest, RefusedSoundsKeepNoVoice) {
  for (int i = 0; i < 40; ++i) sfx_bank.Play(nullptr, 7, 127, 0, 1, 0);
  for (int i = 0; i < 16; ++i) sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 16);
}

TEST_F(SfxBankTest, PanFollowsTheLibrarysScale) {
  // Pan 0 is the centre (63); pan 80 is clamped to the far right (127).
  sfx_bank.Play(nullptr, 2, 127, 80, 1, 0);
  auto heard = pull(4410);
  auto t = tone(660);
  for (std::size_t i = 0; i < 4410; ++i) {
    ASSERT_EQ(heard[2 * i], 0);
    ASSERT_EQ(heard[2 * i + 1], t[2 * i + 1]);
  }
}

TEST_F(SfxBankTest, SixteenEffectsPlayAtOnceAndTheSeventeenthIsDropped) {
  EXPECT_EQ(sfx_bank.handle_count(), 16);
  for (int i = 0; i < 17; ++i) sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 16);
  EXPECT_EQ(sfx_bank.entry(1)->refs, 16);
  EXPECT_TRUE(sfx_bank.StopAll());
  EXPECT_EQ(sfx_bank.entry(1)->refs, 0);
  EXPECT_TRUE(sfx_bank.entry(1)->data.empty());
  EXPECT_EQ(pull(100), std::vector<std::int16_t>(200, 0)) << "stopped effects fall silent at once";
}

// The voices of effects that ended, or were stopped, serve the next effects: however many
// have played one after another, sixteen still play at once.
TEST_F(SfxBankTest, VoicesComeBackWhenTheirEffectsEnd) {
  for (int i = 0; i < 20; ++i) {
    sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
    if (i % 2) {
      sfx_bank.Stop(1);
    } else {
      platform::advance_fake_clock(200);
      sfx_bank.Update();
    }
  }
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  for (int i = 0; i < 5; ++i) {  // stopped all at once, as a scene change stops them
    sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
    sfx_bank.Play(nullptr, 2, 127, 0, 1, 0);
    stop_all_sfx();
    EXPECT_EQ(sfx_bank.playing_count(), 0);
  }
  for (int i = 0; i < 16; ++i) sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 16);
}

TEST_F(SfxBankTest, CallerDataPlaysWithoutBeingTakenOver) {
  auto wav = kit::make_wav(tone(330), 2, 44100);
  auto* data = new std::uint8_t[wav.size()];
  std::memcpy(data, wav.data(), wav.size());
  sfx_bank.Play(data, 2, 127, 0, 1, wav.size());
  EXPECT_TRUE(sfx_bank.entry(2)->data.empty());  // entry 2's own sound is not touched
  delete[] data;                                 // the caller's to free, at once
  EXPECT_EQ(pull(4410), tone(330));
  platform::advance_fake_clock(200);
  sfx_bank.Update();
  EXPECT_EQ(sfx_bank.entry(2)->refs, 0);
}

// The bank asks the default output for its first choice, 44.1 kHz at 16 bits, and the driver
// takes it.
TEST_F(SfxBankTest, TheOutputRunsAt44100HzAndSixteenBits) {
  int rate = 0, bits = 0;
  char name[64];
  platform::AIL_digital_configuration(sfx_bank.GetDriver(), &rate, &bits, name, sizeof name);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(platform::AIL_get_preference(15), 0) << "the default output, not the plain one";
}

// At the ends of its range the pan turns an effect wholly to one side; a pan beyond them stays
// there.
TEST_F(SfxBankTest, ThePanTurnsAnEffectToOneSide) {
  const struct {
    int pan;
    bool left, right;
  } cases[] = {{0, true, true}, {-63, true, false}, {-200, true, false}, {64, false, true}, {300, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    std::vector<std::int16_t> expected = tone(440);
    for (std::size_t i = 0; i < expected.size(); i += 2) {
      if (!c.left) expected[i] = 0;
      if (!c.right) expected[i + 1] = 0;
    }
    sfx_bank.Play(nullptr, 1, 127, c.pan, 1, 0);
    EXPECT_EQ(pull(4410), expected);
    platform::advance_fake_clock(300);
    sfx_bank.Update();
  }
}

TEST_F(SfxBankTest, CloseReleasesEverythingAndLaterCallsDoNothing) {
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_TRUE(sfx_bank.CloseSfx());
  EXPECT_FALSE(sfx_bank.is_open());
  EXPECT_EQ(sfx_bank.GetDriver(), nullptr);
  EXPECT_FALSE(sfx_bank.StopAll());
  EXPECT_FALSE(sfx_bank.Update());
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_TRUE(sfx_bank.CloseSfx());
  EXPECT_TRUE(sfx_bank.OpenSfx(act_folder()));  // and it opens again
  EXPECT_EQ(sfx_bank.handle_count(), 16);
}

TEST_F(SoundTest, AMissingBankIsCreatedEmptyAndPlaysNothing) {
  std::filesystem::create_directories(folder_.path() / "ACT");
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "ACT" / "all.snd"));
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
}

TEST_F(SoundTest, ACutIndexKeepsTheRecordsItHolds) {
  kit::Bytes bank =
      kit::make_all_snd({{1, 1, kit::make_tone_wav(500, 20)}, {2000, 1, kit::make_tone_wav(500, 20)}});
  // Cut inside the index, after record 1 but before record 2000: then only the tail is gone.
  kit::Bytes cut(bank.begin(), bank.begin() + 28 + 44 * 1000);
  write("ACT/all.snd", cut);
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  EXPECT_NE(sfx_bank.entry(1)->offset, 0u);
  EXPECT_EQ(sfx_bank.entry(2000)->offset, 0u);
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);  // its data lies beyond the cut: nothing plays
  EXPECT_EQ(sfx_bank.playing_count(), 0);
}

// A stored entry is read as the WAVE had it while its "data" length fits the bytes it holds;
// a length past them marks the older layout, whose samples run from byte 20 to four bytes
// before the end.
TEST_F(SoundTest, TheDataLengthDecidesHowAStoredEntryIsRead) {
  const auto samples = kit::tone_samples(440, 100, 44100, 2, 9000);  // 4410 frames, 17,640 bytes
  const kit::Bytes stored = kit::type0_bytes(kit::make_wav(samples, 2, 44100));
  auto with_length = [&](std::uint32_t length) {
    kit::Bytes b = stored;
    for (int i = 0; i < 4; ++i) b[std::size_t(20 + i)] = std::uint8_t(length >> (8 * i));
    return b;
  };
  std::vector<std::int16_t> older = {std::int16_t(17644 & 0xFFFF), std::int16_t(17644 >> 16)};
  older.insert(older.end(), samples.begin(), samples.end() - 2);
  std::vector<std::int16_t> shorter(samples.begin(), samples.end() - 2);
  shorter.insert(shorter.end(), {0, 0});
  const struct {
    int n;
    std::uint32_t length;
    std::vector<std::int16_t> heard;
  } cases[] = {{1, 17640, samples}, {2, 17636, shorter}, {3, 17644, older}};
  std::vector<kit::SndEntry> entries;
  for (const auto& c : cases) entries.push_back({c.n, 0, with_length(c.length)});
  write("ACT/all.snd", kit::make_all_snd(entries));
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    sfx_bank.Play(nullptr, c.n, 127, 0, 1, 0);
    EXPECT_EQ(pull(4410), c.heard);
    platform::advance_fake_clock(300);
    sfx_bank.Update();
  }
}

// An index record whose offset is the end of the bank holds no bytes: it plays nothing and,
// unlike an entry whose bytes are damaged, is not reported.
TEST_F(SoundTest, AnEntryAtTheEndOfTheBankPlaysNothingUnreported) {
  kit::Bytes bank = kit::make_all_snd({{1, 0, kit::Bytes(10, 0)}});
  bank.resize(bank.size() - 10);  // record 1 now points at the end of the file
  write("ACT/all.snd", bank);
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  ASSERT_NE(sfx_bank.entry(1)->offset, 0u);
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_EQ(read("debug.txt").find("SfxBank::Play"), std::string::npos);
}

// The smallest stored entry, the format block, "data" and a length of 0, is a sound without
// samples, not a damaged entry: it plays silence and nothing is reported.
TEST_F(SoundTest, AnEntryWithoutSamplesIsNoDamage) {
  write("ACT/all.snd", kit::make_all_snd({{1, 0, kit::type0_bytes(kit::make_wav({}, 2, 44100))}}));
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(pull(100), std::vector<std::int16_t>(200, 0));
  EXPECT_EQ(read("debug.txt").find("SfxBank::Play"), std::string::npos);
}

// A sound file of no bytes (here followed by another entry, so that it lies inside the bank) is
// damaged: it plays nothing and is reported once.
TEST_F(SoundTest, AnEmptySoundFileIsReportedOnce) {
  write("ACT/all.snd", kit::make_all_snd({{1, 1, {}}, {2, 1, kit::make_tone_wav(440, 10)}}));
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  for (int step = 0; step < 3; ++step) sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_EQ(read("debug.txt"),
            "SfxBank::Play(1)\xBF\xF9\xBB\x7E  \xAD\xB5\xAE\xC4\xC0\xC9\xAE\xD7\xB7\x6C\xC3\x61 \r\n");
}

// An entry stored at 1000 Hz, 8-bit mono, grows 176 times when converted to the output's 44.1 kHz
// stereo: one of 601,000 samples (ten minutes and a second) would take more than 100 MB. Such an
// entry, of either storage type, is refused as a damaged one is, reported once and never
// converted; a short one at the same rate plays.
TEST_F(SoundTest, AnEntryThatConvertsToMoreThanTenMinutesIsRefusedAndReportedOnce) {
  const kit::Bytes long_wav = kit::make_wav(std::vector<std::int16_t>(601000, 0x1200), 1, 1000, 8);
  write("ACT/all.snd", kit::make_all_snd({{1, 0, kit::type0_bytes(long_wav)},
                                          {2, 0, kit::type0_bytes(kit::make_tone_wav(440, 100, 1000, 1, 8))},
                                          {3, 1, long_wav}}));
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  for (int step = 0; step < 3; ++step)
    for (int n : {1, 3}) sfx_bank.Play(nullptr, n, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  for (int n : {1, 3}) EXPECT_TRUE(sfx_bank.entry(n)->data.empty()) << "entry " << n;
  auto line = [](int n) {
    return "SfxBank::Play(" + std::to_string(n) +
           ")\xBF\xF9\xBB\x7E  \xAD\xB5\xAE\xC4\xC0\xC9\xAE\xD7\xB7\x6C\xC3\x61 \r\n";
  };
  EXPECT_EQ(read("debug.txt"), line(1) + line(3));
  sfx_bank.Play(nullptr, 2, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 1) << "a short entry at the same rate plays";
}

// While another holds the output, no format opens: the bank says why, stays closed with no
// table and plays nothing; once the output is free it opens on the same file.
TEST_F(SoundTest, ABankWithoutOutputStaysClosedUntilTheOutputIsFree) {
  write("ACT/all.snd", kit::make_all_snd({{1, 1, kit::make_tone_wav(440, 100)}}));
  platform::PcmFormat format;
  format.format_tag = 1;
  format.channels = 2;
  format.rate = 22050;
  format.bits = 16;
  platform::AudioDriver* taken = nullptr;
  ASSERT_EQ(platform::AIL_waveOutOpen(&taken, nullptr, -1, &format), 0);

  EXPECT_FALSE(sfx_bank.OpenSfx(act_folder()));
  EXPECT_EQ(sfx_bank.error_text(), platform::AIL_last_error());
  EXPECT_FALSE(sfx_bank.error_text().empty());
  EXPECT_EQ(platform::AIL_get_preference(15), 1) << "the plain output was tried too";
  EXPECT_FALSE(sfx_bank.is_open());
  EXPECT_EQ(sfx_bank.GetDriver(), nullptr);
  EXPECT_EQ(sfx_bank.entry(1), nullptr) << "the table is freed";
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_FALSE(sfx_bank.Update());

  platform::AIL_waveOutClose(taken);
  ASSERT_TRUE(sfx_bank.OpenSfx(act_folder()));
  int rate = 0;
  platform::AIL_digital_configuration(sfx_bank.GetDriver(), &rate, nullptr, nullptr, 0);
  EXPECT_EQ(rate, 44100) << "the first format again";
  sfx_bank.Play(nullptr, 1, 127, 0, 1, 0);
  auto tone = kit::tone_samples(440, 100, 44100, 2);
  tone.resize(200);
  EXPECT_EQ(pull(100), tone);
}

TEST_F(SoundTest, NoFolderNoBank) {
  EXPECT_FALSE(sfx_bank.OpenSfx(game_dir + "\\NOPE\\"));
  EXPECT_EQ(sfx_bank.error_text(), "SFX file connot open.");
  EXPECT_EQ(sfx_bank.GetDriver(), nullptr);
}

}  // namespace
