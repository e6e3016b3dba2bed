// Figures in fixed fields: a number right-aligned in its cells, shortened with a unit when it is wider.
#pragma once

#include <cstdint>
#include <string>

namespace filelist {

// `value` right-aligned in `width` cells. A number with more digits than the field holds is shown
// shortened with a binary unit (K, M, G, T, P, E: 80.3G), so a field never grows past its cells and
// never keeps digits of a wider figure drawn before it.
[[nodiscard]] std::string figure_text(std::int64_t value, int width);

}  // namespace filelist
