#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/message_box.h"

namespace platform {

const std::vector<RecordedBox>& recorded_boxes();
void clear_recorded_boxes();  // and the answers not given yet
void queue_box_answer(BoxAnswer answer);

}  // namespace platform
