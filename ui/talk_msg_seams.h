#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/talk_msg.h"

// The first box of the list.
TalkMsg* talkmsg_head();
