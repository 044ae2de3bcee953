// Input scripts (QORV_INPUT) as the automation reads them, and their replay by frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation.h"
#include "platform/automation_seams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::InputEvent> events;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // When parsing fails the events are not checked at all; only the error text is, and the input
  // ends there.
  if (!platform::parse_input_script(text, events, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  std::size_t replayed = 0;
  for (const platform::InputEvent& ev : events) {
    // Each accepted event must have a non-negative frame, Down and Up events a key from 1 to 275,
    // and Click, Hold and Release events a button from 1 to 3.
    if (ev.frame < 0) __builtin_trap();
    bool key =
        ev.kind == platform::InputEvent::Kind::Down || ev.kind == platform::InputEvent::Kind::Up;
    if (key && (ev.key < 1 || ev.key > 275)) __builtin_trap();
    const bool button = ev.kind == platform::InputEvent::Kind::Click ||
                        ev.kind == platform::InputEvent::Kind::Hold ||
                        ev.kind == platform::InputEvent::Kind::Release;
    if (button && (ev.button < 1 || ev.button > 3))
      __builtin_trap();
  }
  platform::set_input_events(events);
  // Frames are asked once per run of equal frames, so the sum matches the event count only if each
  // frame's events sit together and each query returns exactly them.
  for (std::size_t i = 0; i < events.size(); ++i)
    if (i == 0 || events[i].frame != events[i - 1].frame)
      replayed += platform::headless_input_events(events[i].frame).size();
  if (replayed != events.size()) __builtin_trap();  // every event belongs to exactly one frame
  return 0;
}
