// Fuzzes the editor's reading and writing of texts: any bytes loaded and written back without a change
// come back identical, and after the first line is changed everything behind that line still does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/editor_files.h"
#include "editor/line_chain.h"

namespace {

class StringSink : public editor::ByteSink {
 public:
  platform::Result put(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
    return platform::NO_ERROR;
  }
  std::string text;
};

std::string written(const editor::EditFile& file) {
  StringSink sink;
  if (editor::write_lines(file, file.head, nullptr, true, sink) != platform::NO_ERROR) {
    std::abort();
  }
  return sink.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  editor::EditFile file;
  if (!editor::build_chain(file, text.data(), text.size())) {
    std::abort();
  }
  if (written(file) != text) {
    std::abort();
  }
  editor::EditLine* first = file.head->next();
  if (first != nullptr) {
    std::size_t line_feed = text.find('\n');
    editor::line_set_text(first, "changed");
    std::string after = written(file);
    // Behind the first line end everything stays; a file of one line keeps its missing line end.
    std::string rest = line_feed == std::string::npos ? std::string() : text.substr(line_feed + 1);
    if (!after.ends_with(rest) || !after.starts_with("changed")) {
      std::abort();
    }
  }
  editor::chain_free(file.head);
  return 0;
}
