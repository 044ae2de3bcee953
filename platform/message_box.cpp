/*
 * Sends each box to the headless or SDL backend, chosen anew on every call, and turns its Big5
 * text into host text through a form the game may install.
 */
#include "platform/message_box.h"

#include "platform/backend.h"
#include "platform/headless/message_box_headless.h"
#include "platform/sdl/message_box_sdl.h"
#include "platform/text_codec.h"

namespace platform {
namespace {
// Null means no form has been installed, so box_text_shown falls back to big5_to_utf8; passing
// nullptr again restores that fallback.
BoxTextForm box_text_form = nullptr;
}  // namespace

void set_box_text_form(BoxTextForm form) { box_text_form = form; }

std::string box_text_shown(const std::string& big5) {
  return box_text_form ? box_text_form(big5) : big5_to_utf8(big5);
}

BoxAnswer message_box(Window* owner, const std::string& text_big5, const std::string& caption_big5,
                      BoxButtons buttons, BoxIcon icon) {
  if (current_backend() == Backend::Headless)
    return headless::message_box(owner, text_big5, caption_big5, buttons, icon);
  return sdl::message_box(owner, text_big5, caption_big5, buttons, icon);
}

}  // namespace platform
