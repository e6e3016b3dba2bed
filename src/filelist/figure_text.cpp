// Figures in fixed fields.
#include "filelist/figure_text.h"

#include <cstdio>

namespace filelist {
namespace {

constexpr char kUnits[] = "KMGTPE";

std::string right_aligned(const std::string& text, int width) {
  int blanks = width - static_cast<int>(text.size());
  return blanks > 0 ? std::string(static_cast<std::size_t>(blanks), ' ') + text : text;
}

// The value in the smallest unit that leaves at most three digits before the point: one decimal
// when it fits the field, else a whole number.
std::string with_unit(std::int64_t value, int width) {
  bool negative = value < 0;
  long double scaled = negative ? -static_cast<long double>(value) : static_cast<long double>(value);
  std::size_t unit = 0;
  scaled /= 1024;
  while (scaled >= 1000 && unit + 1 < sizeof kUnits - 1) {
    scaled /= 1024;
    ++unit;
  }
  char text[32];
  const char* sign = negative ? "-" : "";
  std::snprintf(text, sizeof text, "%s%.1Lf%c", sign, scaled, kUnits[unit]);
  if (static_cast<int>(std::string(text).size()) > width) {
    std::snprintf(text, sizeof text, "%s%.0Lf%c", sign, scaled, kUnits[unit]);
  }
  return text;
}

}  // namespace

std::string figure_text(std::int64_t value, int width) {
  std::string plain = std::to_string(value);
  if (static_cast<int>(plain.size()) <= width) {
    return right_aligned(plain, width);
  }
  return right_aligned(with_unit(value, width), width);
}

}  // namespace filelist
