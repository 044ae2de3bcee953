#pragma once
// A screen driven a step at a time, each step with the sounds it must start: one table of steps
// checks every sound of a screen.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "tests/ui/menu_driver.h"

namespace menu_driver {

struct SoundStep {
  const char* what;
  std::function<void()> act;
  std::map<int, int> played;  // samples the step starts, by sound; every other sound counted: none
};

// Runs the steps in order; after each, every sound counted has started as many samples as the
// step says.
inline void expect_step_sounds(SoundCounter& sounds, std::initializer_list<int> counted,
                               const std::vector<SoundStep>& steps) {
  for (const SoundStep& s : steps) {
    SCOPED_TRACE(s.what);
    sounds.reset();
    s.act();
    for (const int n : counted) {
      const auto it = s.played.find(n);
      EXPECT_EQ(sounds.played(n), it == s.played.end() ? 0 : it->second) << "sound " << n;
    }
  }
}

}  // namespace menu_driver
