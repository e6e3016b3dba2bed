// The process-wide setup block and its defaults.
#include "setup/setup_block.h"

namespace setup {

SetupBlock setup_block = [] {
  SetupBlock block{};
  block.display_mode = DISPLAY_TWO_LISTS;
  return block;
}();

}  // namespace setup
