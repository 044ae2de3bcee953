#pragma once
// The speed-up's end: its flag cleared and the leader's walk, the scripted walks and the frame
// rate back at their normal pace. Talk opcode 136 runs it, and so does the new-game reset, which
// clears the flag with every other and must not leave the pace behind it.
void end_speed_up();
