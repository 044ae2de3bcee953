#pragma once
// Shared set-up of the tests that run the sample game's own talks: the sample's object database
// and its first talk file, and one talk run slice by slice to its end.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "script/talk_files_seams.h"
#include "script/talk_interpreter.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_scripts.h"
#include "tests/script/script_test.h"
#include "ui/talk_msg.h"

namespace script_test {

class SampleTalkTest : public ScriptTest {
 protected:
  SampleTalkTest() {
    dir.write("ObjData.GLL", fixtures::as_string(fixtures::sample_data_file("ObjData.GLL")));
    SFINIT0_open_item_data();
    open_item_data();
    for (const auto& [name, bytes] : fixtures::sample_script_files())
      if (name == fixtures::talk_file_name(0)) {
        EXPECT_TRUE(install_talk_file(0, bytes));
      }
  }
  ~SampleTalkTest() override {
    del_all_talkmsg();
    free_party_items();
  }
  // Queues the talk for the role and runs it, at most eight slices, calling after_slice() after
  // each (to answer what the slice opened); the talk must end within them.
  template <class AfterSlice>
  void run_sample_talk(std::uint16_t talk, std::uint16_t role, AfterSlice after_slice) {
    MapRole& ev = queue(talk, role);
    for (int slice = 0; slice < 8 && ev.RoleID == role; ++slice) {
      run_talk(&ev);
      after_slice();
    }
    EXPECT_NE(ev.RoleID, role) << "the talk did not end";
  }
};

}  // namespace script_test
