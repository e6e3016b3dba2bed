// The block commands of the editor: mark, unmark, copy, move, delete and write the marked lines,
// within one file or from the block's file into the current one.
#include "editor/blocks.h"
#include "editor/editor_commands.h"
#include "editor/editor_files.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr const char* kMarkRequired = "Mark required !";
constexpr const char* kMarkedElsewhere = "Block already marked in other File";
constexpr const char* kDeleteElsewhere = "Block delete in another file not allowed !";
constexpr const char* kConflict = " Source-Destination conflict ";

// The block's file: the first file holding a block, else the current one.
EditFile* block_file(const EditorState& state) {
  EditFile* file = find_block_file(open_files);
  return file != nullptr ? file : state.file;
}

// The block's file when there is a block; null after "Mark required !".
EditFile* required_block(const EditorState& state) {
  EditFile* file = block_file(state);
  if (!has_block(*file)) {
    (void)winlib::msg_box("%s", kMarkRequired);
    return nullptr;
  }
  return file;
}

// Takes the cursor of `file` out of its block before the block's lines go.
void move_cursor_out(EditFile& file) {
  file.current = line_outside_block(file, file.current);
}

}  // namespace

void mark_block(EditorState& state) {
  EditFile* holder = find_block_file(open_files);
  if (holder != nullptr && holder != state.file) {
    (void)winlib::msg_box("%s", kMarkedElsewhere);
    return;
  }
  if (is_top_line(state.cursor())) {
    return;
  }
  block_extend(*state.file, state.cursor());
  redraw_around_cursor(state);
}

void unmark_block(EditorState& state) {
  EditFile* file = block_file(state);
  block_clear(*file);
  if (file == state.file) {
    redraw_around_cursor(state);
  }
}

void copy_block(EditorState& state) {
  EditFile* source = required_block(state);
  if (source == nullptr) {
    return;
  }
  if (block_copy(*source, state.cursor(), *state.file) != 0) {
    (void)winlib::msg_box("%s", kConflict);
    return;
  }
  state.file->modified = 1;
  redraw_around_cursor(state);
}

void move_block(EditorState& state) {
  EditFile* source = required_block(state);
  if (source == nullptr) {
    return;
  }
  if (block_copy(*source, state.cursor(), *state.file) != 0) {
    (void)winlib::msg_box("%s", kConflict);
    return;
  }
  source->modified = 1;
  state.file->modified = 1;
  move_cursor_out(*source);
  block_delete(*source);
  block_clear(*source);
  source->saved_line_number = line_number(source->current);
  state.line_counter = line_number(state.cursor());
  redraw_around_cursor(state);
}

void delete_block(EditorState& state) {
  EditFile* holder = find_block_file(open_files);
  if (holder != nullptr && holder != state.file) {
    (void)winlib::msg_box("%s", kDeleteElsewhere);
    return;
  }
  if (holder == nullptr) {
    (void)winlib::msg_box("%s", kMarkRequired);
    return;
  }
  move_cursor_out(*state.file);
  block_delete(*state.file);
  block_clear(*state.file);
  state.file->modified = 1;
  state.line_counter = line_number(state.cursor());
  redraw_around_cursor(state);
}

void write_block(EditorState& state) {
  EditFile* source = required_block(state);
  if (source == nullptr) {
    return;
  }
  (void)editor_write_block(*source, source->block_start, source->block_end);
}

}  // namespace editor
