// The ui test programs draw Big5 text as the game does from its start-up on: through the
// Big5-to-GB table, so that a drawn text tells one character from another (without the table
// every two-byte character draws as the same two full stops).
#include <gtest/gtest.h>

#include "gfx2d/big5_gb_table.h"

namespace {

class Big5Table : public ::testing::Environment {
 public:
  void SetUp() override { init_big5_gb(); }
  void TearDown() override { free_big5_gb(); }
};

::testing::Environment* const big5_table = ::testing::AddGlobalTestEnvironment(new Big5Table);

}  // namespace
