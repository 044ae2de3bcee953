// The talk files and AI.gll: every slot loaded from the input, every talk and AI number looked
// up, and the talks that can start run once.
#include <cstdint>
#include <span>

#include "fuzz/script_fuzz.h"
#include "script/ai_file_seams.h"
#include "script/role_ai.h"
#include "script/talk_files_seams.h"
#include "script/talk_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptFuzzInput input;
  const std::span<const std::uint8_t> file(data, size);
  // The same bytes fill every talk slot and the AI table.
  for (int slot = 0; slot < talk_file_count; ++slot) install_talk_file(slot, file);
  install_AI_data(file);
  ScriptFuzzInput::place_roles();
  int runs = 0;
  // The loop reaches one past the last talk number, and each number is cut to 16 bits.
  for (std::uint32_t n = 0; n <= last_talk_number + 1; ++n) {
    const auto talk = static_cast<std::uint16_t>(n);
    const std::uint32_t start = talk_script_start(talk);
    // A start of 0 means no script; any other start must open a valid cursor.
    if (start != 0 && !talk_cursor(talk_slot(talk), start).ok()) __builtin_trap();
    // Every talk is checked, but at most 16 are run.
    if (start == 0 || runs >= 16) continue;
    ++runs;
    gmTmpTalk = MapRole{};
    gmTmpTalk.RoleID = 0xFF01;
    gmTmpTalk.TALK = talk;
    add_talks_proc(&gmTmpTalk);
    run_talk_queue();
    clear_talks_proc();
  }
  const std::size_t ais = ai_table_length();
  // The 0xFFFF cap keeps the 16-bit cast from wrapping back to low numbers.
  for (std::size_t n = 0; n <= ais + 1 && n <= 0xFFFF; ++n) {
    const std::uint32_t start = ai_script_start(static_cast<std::uint16_t>(n));
    if (start != 0 && !ai_cursor(start).ok()) __builtin_trap();
  }
  for (int i = 2; i < gmMapRoleCount; ++i) {
    // Roles from index 2 on get AI numbers 1, 2 and so on, one below their index.
    gmMapRole[i].AI = static_cast<std::uint16_t>(i - 1);
    run_role_ai(&gmMapRole[i]);
  }
  return 0;
}
