// The block primitives: finding, marking, clearing, deleting and copying the marked lines.
#include "editor/blocks.h"

#include <utility>

namespace editor {

// Treats the block as a pair of line pointers in a file's chain, with a mark on the lines between
// them. Marking, copying and deleting walk from `block_start` and stop after `block_end`, so the
// ends must be in chain order, which `block_mark` sets up. `block_delete` leaves the pointers on
// deleted lines, so `block_clear` has to follow it.
EditFile* find_block_file(EditFile* first) {
  for (EditFile* file = first; file != nullptr; file = file->next) {
    if (has_block(*file)) {
      return file;
    }
  }
  return nullptr;
}

bool has_block(const EditFile& file) {
  return file.block_start != nullptr || file.block_end != nullptr;
}

bool comes_before(const EditLine* line, const EditLine* other) {
  if (line == nullptr || other == nullptr || line == other) {
    return false;
  }
  // Walk both ways at once, so the cost follows the distance between them, not the file's length.
  const EditLine* forward = line->next();
  const EditLine* backward = line->prev();
  // A side that runs off the chain stays null while the other goes on; two lines of different
  // chains exhaust both and give false.
  while (forward != nullptr || backward != nullptr) {
    if (forward == other) {
      return true;
    }
    if (backward == other) {
      return false;
    }
    forward = forward != nullptr ? forward->next() : nullptr;
    backward = backward != nullptr ? backward->prev() : nullptr;
  }
  return false;
}

bool in_block(const EditFile& file, const EditLine* line) {
  if (!has_block(file) || line == nullptr) {
    return false;
  }
  for (const EditLine* at = file.block_start; at != nullptr; at = at->next()) {
    if (at == line) {
      return true;
    }
    if (at == file.block_end) {
      break;
    }
  }
  return false;
}

void block_mark(EditFile& file) {
  if (file.block_start == nullptr || file.block_end == nullptr) {
    return;
  }
  if (comes_before(file.block_end, file.block_start)) {
    std::swap(file.block_start, file.block_end);
  }
  for (EditLine* line = file.block_start; line != nullptr; line = line->next()) {
    line->set_mark(LINE_MARKED);
    if (line == file.block_end) {
      break;
    }
  }
}

void block_unmark(EditFile& file) {
  for (EditLine* line = file.block_start; line != nullptr; line = line->next()) {
    line->set_mark(0);
    if (line == file.block_end) {
      break;
    }
  }
}

void block_clear(EditFile& file) {
  file.block_start = nullptr;
  file.block_end = nullptr;
  // Starts at the head, not at the block, because after `block_delete` the old ends are no longer
  // in the chain.
  for (EditLine* line = file.head; line != nullptr; line = line->next()) {
    line->set_mark(0);
  }
}

void block_delete(EditFile& file) {
  EditLine* line = file.block_start;
  while (line != nullptr) {
    // The successor and the end test are taken first, since `line` must not be used once it is
    // deleted.
    EditLine* next = line->next();
    bool last = line == file.block_end;
    line_delete(line);
    if (last) {
      break;
    }
    line = next;
  }
}

int block_copy(const EditFile& block_file, EditLine* destination, const EditFile& destination_file) {
  if (&block_file == &destination_file && destination != block_file.block_end &&
      in_block(block_file, destination)) {
    return 1;
  }
  for (const EditLine* line = block_file.block_start; line != nullptr; line = line->next()) {
    EditLine* copy = line_insert_after(destination, line->bytes());
    if (copy == nullptr) {
      break;
    }
    destination = copy;
    if (line == block_file.block_end) {
      break;
    }
  }
  return 0;
}

void block_extend(EditFile& file, EditLine* line) {
  if (!has_block(file)) {
    file.block_start = file.block_end = line;
    line->set_mark(LINE_MARKED);
    return;
  }
  // The old marks go while the old ends still span them: cutting 3 to 9 back to 3 to 6 would
  // otherwise leave 7 to 9 marked.
  block_unmark(file);
  if (!comes_before(file.block_start, line)) {
    file.block_start = line;
  } else {
    file.block_end = line;
  }
  block_mark(file);
}

EditLine* line_outside_block(const EditFile& file, EditLine* line) {
  if (!in_block(file, line)) {
    return line;
  }
  EditLine* before = file.block_start->prev();
  return before != nullptr ? before : file.block_end->next();
}

}  // namespace editor
