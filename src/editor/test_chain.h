// Test helpers: a file record built from a text, its lines as texts, and its bytes as a save writes them.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_files.h"
#include "editor/line_chain.h"
#include "editor/line_text.h"

namespace editor::testing {

class StringSink : public ByteSink {
 public:
  platform::Result put(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
    return platform::NO_ERROR;
  }
  std::string text;
};

// A file whose chain points into `text`, which the object keeps.
class TestFile {
 public:
  explicit TestFile(std::string text) : text_(std::move(text)) {
    if (!build_chain(file, text_.data(), text_.size())) {
      file.head = nullptr;
    }
  }
  ~TestFile() { chain_free(file.head); }
  TestFile(const TestFile&) = delete;
  TestFile& operator=(const TestFile&) = delete;

  // Line n (0 is the TOP OF FILE line).
  [[nodiscard]] EditLine* line(int n) const { return line_advance(file.head, n); }

  // The shown texts of the lines after the TOP OF FILE line.
  [[nodiscard]] std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (const EditLine* at = file.head->next(); at != nullptr; at = at->next()) {
      result.push_back(shown_text(at->bytes()));
    }
    return result;
  }

  // The bytes a save writes.
  [[nodiscard]] std::string saved() const {
    StringSink sink;
    (void)write_lines(file, file.head, nullptr, true, sink);
    return sink.text;
  }

  // The marks of lines 1 .. n as a text of '2' and '0'.
  [[nodiscard]] std::string marks() const {
    std::string result;
    for (const EditLine* at = file.head->next(); at != nullptr; at = at->next()) {
      result += at->mark() == LINE_MARKED ? '2' : '0';
    }
    return result;
  }

  EditFile file;

 private:
  std::string text_;
};

}  // namespace editor::testing
