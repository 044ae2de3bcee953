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

// How the boxes show their Big5 text on the host (UTF-8): as code page 950 reads it, unless the
// game gives the form its own screens draw its text in (the glyph fonts draw through GB2312, so
// that a box and the screen behind it read alike).
using BoxTextForm = std::string (*)(const std::string& big5);
void set_box_text_form(BoxTextForm form);
std::string box_text_shown(const std::string& big5);

// Headless: every box shown, in order, and the answers to give (default: the first button).
struct RecordedBox {
  std::string text, caption;  // Big5, as the game gave them
  BoxButtons buttons;
  BoxIcon icon = BoxIcon::None;
  std::string shown_text, shown_caption;  // UTF-8, as the SDL backend would show them
};

}  // namespace platform
