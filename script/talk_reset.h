#pragma once
// The talk interpreter's own state that a new game, a load and the title start without: the
// countdown, the scene bits, the music mark, the walk speed, the box settings, the text slots and
// the opcodes' marks. The queue, the boxes and the buttons have their own clears.
void reset_talk_state();
