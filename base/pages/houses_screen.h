#pragma once
// The houses page (top-menu page 3): every house sorted by kind and label, the highlighted
// house's details and its commands (production, workers, formation, training, magic, upgrade,
// demolish). Its commands open the other pages, and they come back here, through the camp
// (base/camp_pages.h).
#include <cstdint>

#include "base/camp_state.h"

struct HouseRecord;

extern int house_command_count;
struct HouseCommand {
  std::uint16_t icon, name;
};
extern HouseCommand house_commands[6];
extern int upgrade_running;
extern const char* const house_command_names[7];

void input_houses_screen();
void draw_houses_panel();
void houses_tooltip();
void clear_house_commands();
// The commands of a kind into house_commands and house_command_count.
void fill_house_commands(int kind);
// The rules of demolishing and upgrading the highlighted house (the page's boxes call them).
// by_mouse: the OK button was clicked (a failed worker release is told in the bottom bar).
void demolish_selected_house(bool by_mouse = false);
void upgrade_selected_house();
