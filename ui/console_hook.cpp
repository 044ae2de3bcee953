// The developer console's hooks.
#include "ui/console_hook.h"

// Null until the developer tools register a hook; the run functions below do nothing while a hook
// is null.
void (*console_frame_hook)() = nullptr;
void (*console_reset_hook)() = nullptr;

void run_console_frame() {
  if (console_frame_hook) console_frame_hook();
}

void reset_console_with_game() {
  if (console_reset_hook) console_reset_hook();
}
