#pragma once
// Whole Big5 strings in the characters the glyph fonts draw them with, for text that reaches the
// screen without a glyph font: the question box drawn inside the game's window at start-up, which
// comes before start-up builds the lookup table.
#include <string>
#include <string_view>

// The GB2312 bytes of a Big5 string, character by character as GlyphFont::draw_text takes them
// (ASCII bytes as they are, an unpaired or cut-off character as ".."). Uses the lookup table when
// it is built and the stored pairs otherwise.
std::string big5_text_to_gb(std::string_view big5);
// The same as UTF-8: what the player reads where the game's text is drawn.
std::string big5_text_as_drawn(const std::string& big5);
