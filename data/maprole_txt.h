#pragma once
// The developer dump of every placement row, "maprole.txt" in the game directory.

// Writes the dump; a file that cannot be written shows a message box and writes nothing.
extern const char maprole_txt_name[];  // "maprole.txt"
void write_maprole_txt();
