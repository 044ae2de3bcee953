#pragma once
// The bytes of every variable of static storage the game's code defines, as this test program
// holds them: the variables are found in the program's own symbol table (its ELF file), and the
// game's are told apart by the list of names the build takes from the game's libraries
// (QORV_GAME_GLOBALS, one name a line, as `nm -C` prints them). A snapshot taken at one moment
// is compared with one taken at another.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GameGlobal {
  std::string name;  // demangled: `flag_bytes`, `(anonymous namespace)::queued`, `f()::count`
  const std::uint8_t* address = nullptr;
  std::size_t size = 0;
};

// The game's globals of the running program; empty, with why, when they cannot be read.
std::vector<GameGlobal> find_game_globals(const std::string& names_file, std::string& why);

struct GlobalSnapshot {
  std::vector<std::vector<std::uint8_t>> bytes;  // one per global, in the order found
};
GlobalSnapshot take_snapshot(const std::vector<GameGlobal>& globals);

struct GlobalDifference {
  std::string name;
  std::size_t first_offset = 0, bytes_differing = 0, size = 0;
};
// The globals whose bytes differ between the two snapshots. An aligned word that holds an address
// in both snapshots counts as the same (the snapshots come from processes without address
// randomisation): what it points at is another global's to compare, or a heap block rebuilt.
std::vector<GlobalDifference> compare_snapshots(const std::vector<GameGlobal>& globals, const GlobalSnapshot& a,
                                                const GlobalSnapshot& b);
