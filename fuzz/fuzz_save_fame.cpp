// fame.dat on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "battle/fame/fame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // free_fame follows every load, whether or not the image was accepted.
  load_fame_image({data, size});
  free_fame();
  return 0;
}
