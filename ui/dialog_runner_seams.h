#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/dialog_runner.h"

const DialogTable* running_dialog();
// Drops an open dialog without calling its procedure or its end.
void abandon_dialog();
int dlg_focus_id();

// A scripted answer: texts typed into edits, check boxes set, then the button pressed. The
// dialog that opens next takes the queued answers at once, an open one at its next frame; a
// button that leaves the dialog open passes on to the next answer.
struct DialogAnswer {
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, int>> checks;
  int button = dialog_ok;
};
void queue_dialog_answer(DialogAnswer answer);
void clear_dialog_answers();
