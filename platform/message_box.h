#pragma once
// Modal message boxes. Text and caption are Big5, as the game writes them; the SDL backend
// shows them as UTF-8, the headless backend records them and answers from a script.
#include <string>
#include <vector>

namespace platform {

struct Window;

enum class BoxButtons { Ok, YesNo };
enum class BoxIcon { None, Information, Error };
enum class BoxAnswer { Ok, Yes, No };

BoxAnswer message_box(Window* owner, const std::string& text_big5, const std::string& caption_big5,
                      BoxButtons buttons, BoxIcon icon = BoxIcon::None);

// A box with an owner is drawn inside the game's window, among the game's own screens; the game
// registers how its Big5 text reads there (UTF-8), so the box shows the characters its screens
// show. Without a form (null, the default) the Big5 is decoded as it stands, as it is for the
// host's own boxes.
using BoxTextForm = std::string (*)(const std::string& big5);
void set_window_box_text_form(BoxTextForm form);
// The UTF-8 a box drawn inside the game's window shows for Big5 text.
std::string window_box_text(const std::string& big5);

// Headless: every box shown, in order, and the answers to give (default: the first button).
struct RecordedBox {
  std::string text, caption;
  BoxButtons buttons;
};
const std::vector<RecordedBox>& recorded_boxes();
void clear_recorded_boxes();  // and the answers not given yet
void queue_box_answer(BoxAnswer answer);

}  // namespace platform
