#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "devtools/developer_keys.h"

// Start-up values of the keys' state (the zoom, the flag editor's cursor).
void reset_developer_keys();
