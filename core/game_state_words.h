#pragma once
// The 64 words of engine state that a save keeps whole (the battle sequence, the minimap's
// display setting and others). Words nobody reads are stored and restored as they are.
#include <cstdint>

constexpr int game_state_word_count = 64;
extern std::uint32_t game_state_words[game_state_word_count];

// Word indices read by more than one unit.
constexpr int state_word_minimap_mode = 15;  // 0 opaque, 1 translucent, 2 hidden
// The pet's monster number: a talk names it, the battle's set-up reads it.
constexpr int state_word_pet_monster = 0;
// The battle sequence: word 1 the battles left, words 2-8 the seven maps it may run on.
constexpr int state_word_battles_left = 1;
constexpr int state_word_battle_maps = 2;
constexpr int battle_sequence_map_count = 7;
// Seconds of play that the frame timer counts and the field's timed treasure event restarts.
constexpr int state_word_play_seconds = 16;
// The party's escapes from battles, counted for good.
constexpr int state_word_escape_tally = 32;
