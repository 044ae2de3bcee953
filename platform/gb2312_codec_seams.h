#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/gb2312_codec.h"

namespace platform {

// UTF-8 to GB2312; characters GB2312 does not have, and malformed UTF-8, are dropped.
std::string utf8_to_gb2312(std::string_view utf8);

}  // namespace platform
