// Battle messages.
#include "battle/fight_message.h"

#include <cstdio>

#include "ui/talk_msg.h"

void fight_message(const char* text, std::uint32_t duration_10ms) {
  // Every open talk box is deleted first, so a battle message never stacks on boxes already shown.
  del_all_talkmsg();
  add_time_msg(320, 40, 0, duration_10ms, text, 2);
}

void fight_message_name(const char* format, const char* name, std::uint32_t duration_10ms) {
  char text[256];
  // A null name prints as an empty string. snprintf cuts the text at 255 characters.
  std::snprintf(text, sizeof text, format, name ? name : "");
  fight_message(text, duration_10ms);
}

void fight_note(const char* text, std::uint32_t min_ms) { add_txt_msg(224, 176, 192, 64, min_ms, 100, text, 2); }
