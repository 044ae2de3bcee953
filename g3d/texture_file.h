#pragma once
// A texture file (.TEX): one LZO packed block whose data is a 16-bit run-length picture with
// RGB555 pixels.
#include <cstddef>
#include <cstdint>

enum class TexLoad { Ok, Missing, Damaged, NoMemory };

// The checked picture of a texture file's bytes: a heap block (MemMgr) still in RGB555, its
// size in *size; null with the reason in *status. A block stating more than its packed data can
// unpack to is damage, refused before any buffer is asked for.
std::uint8_t* parse_tex_file(const std::uint8_t* bytes, std::size_t size, std::uint32_t* picture_size,
                             TexLoad* status);

// Reads and unpacks a texture file. A missing file gives null without a message, the heap
// failing gives null after a box, damaged data gives null (status Damaged) for the caller to
// report.
std::uint8_t* g3d_tex_load(const char* path, std::uint32_t* size, TexLoad* status = nullptr);
