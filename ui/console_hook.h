#pragma once
// The developer console's two hooks into the game: its step of a frame, which the field and
// battle draw functions run over their picture before the cursor, and its reset with the game,
// which closes a console left open (its text field would otherwise keep the host's text input on
// after the reset cleared the flags that show it). The developer tools register both at
// start-up; while none is registered nothing runs.
extern void (*console_frame_hook)();
extern void (*console_reset_hook)();
void run_console_frame();
void reset_console_with_game();
