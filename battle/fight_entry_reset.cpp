// What one battle leaves behind that the next must not find: the words a battle's entry and a
// chained battle's entry set back, beside the set-up's own resets (units, battle block, menu).
//
// Kept on purpose across battles: auto-battle (turned off only by a decided battle), the
// mechanism list's last tab, the option lists' row count when no fame record gives one, the
// developer switches, and flee_counter (every party flight clears it first).
#include "battle/fight.h"

#include "battle/fight_choice.h"
#include "battle/fight_globals.h"
#include "battle/hud/monster_panel.h"
#include "battle/talk/fight_talk.h"
#include "battle/units/fight_man.h"
#include "g3d/effects/afterimages.h"
#include "script/fight_ai.h"

namespace {
// The AI's target range names slots of the battle that chose it; another battle's enemies stand
// elsewhere, and a slot it does not use counts as standing once reset.
void forget_ai_range() {
  ai_range_first = 0;
  ai_range_end = 0;
}
}  // namespace

void fight_forget_last_battle() {
  forget_ai_range();
  monster_info_shown = 0;  // the panel of a battle ended while it was shown, and its readability
  see_through_result = 0;
  fight_talk_reset();  // the music a script chose, the camera script's number
  rage_strike_pending = 0;  // a rage strike whose hits all missed
  fight_sadness_counter = 0;
  afterimage_list.clear();
}

void fight_forget_last_round() {
  forget_ai_range();
  auto_target = -1;  // an enemy slot of the old round: reset, it counts as standing for ever
  afterimage_list.clear();  // copies of the old round's units, some without a fade step
}
