// Writing lines back as bytes: unchanged lines are copied from the file's text as they were read, and
// neighbouring ones go out in one piece, so an untouched file is written with a few large writes.
#include <cstring>
#include <vector>

#include "editor/editor_files.h"

namespace editor {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} << 10;

std::string_view ending_bytes(LineEnd end) {
  return end == LineEnd::crlf ? std::string_view("\r\n") : end == LineEnd::lf ? "\n" : "";
}

// Gathers pieces: one that continues the previous piece in memory extends it; small pieces are
// copied into a buffer, large ones go to the sink directly.
class PieceWriter {
 public:
  explicit PieceWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(kBufferSize); }

  void add(const char* bytes, std::size_t size) {
    if (size == 0 || result_ != platform::NO_ERROR) {
      return;
    }
    if (pending_ != nullptr && pending_ + pending_size_ == bytes) {
      pending_size_ += size;
      return;
    }
    flush_pending();
    pending_ = bytes;
    pending_size_ = size;
  }

  platform::Result finish() {
    flush_pending();
    flush_buffer();
    return result_;
  }

 private:
  void flush_pending() {
    if (pending_ == nullptr || result_ != platform::NO_ERROR) {
      return;
    }
    if (buffer_.size() + pending_size_ <= kBufferSize) {
      buffer_.insert(buffer_.end(), pending_, pending_ + pending_size_);
    } else {
      flush_buffer();
      if (pending_size_ < kBufferSize) {
        buffer_.insert(buffer_.end(), pending_, pending_ + pending_size_);
      } else if (result_ == platform::NO_ERROR) {
        result_ = sink_.put(pending_, pending_size_);
      }
    }
    pending_ = nullptr;
    pending_size_ = 0;
  }

  void flush_buffer() {
    if (!buffer_.empty() && result_ == platform::NO_ERROR) {
      result_ = sink_.put(buffer_.data(), buffer_.size());
    }
    buffer_.clear();
  }

  ByteSink& sink_;
  std::vector<char> buffer_;
  const char* pending_ = nullptr;
  std::size_t pending_size_ = 0;
  platform::Result result_ = platform::NO_ERROR;
};

// The line end a line is written with. A line without one gets the file's, unless it is the last line
// of the file and either unchanged or the file ended without one.
LineEnd written_ending(const EditFile& file, const EditLine* line, bool file_end) {
  LineEnd end = line->ending();
  if (end == LineEnd::none && !(file_end && (!line->owns_text() || file.ends_without_line_end))) {
    end = LineEnd::file_default;
  }
  return end == LineEnd::file_default ? file.default_ending : end;
}

}  // namespace

platform::Result write_lines(const EditFile& file, const EditLine* first, const EditLine* last,
                             bool whole_file, ByteSink& sink) {
  PieceWriter writer(sink);
  for (const EditLine* line = first; line != nullptr; line = line->next()) {
    if (is_top_line(line)) {
      continue;
    }
    bool at_end = line == last || line->next() == nullptr;
    LineEnd end = written_ending(file, line, whole_file && line->next() == nullptr);
    std::string_view text = line->bytes();
    if (!line->owns_text() && end == line->ending()) {
      // The line end follows the text in the file's text.
      writer.add(text.data(), text.size() + ending_bytes(end).size());
    } else {
      writer.add(text.data(), text.size());
      std::string_view bytes = ending_bytes(end);
      writer.add(bytes.data(), bytes.size());
    }
    if (at_end) {
      break;
    }
  }
  return writer.finish();
}

}  // namespace editor
