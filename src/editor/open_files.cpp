// The open-file list: the records of the files open in the editor, in the order they were opened.
#include <list>
#include <utility>

#include "editor/line_chain.h"

namespace editor {

EditFile* open_files = nullptr;

namespace {

// Owns the records; `next` and `prev` of each record follow this order.
std::list<EditFile>& records() {
  static std::list<EditFile> list;
  return list;
}

}  // namespace

EditFile* open_file_append() {
  std::list<EditFile>& list = records();
  EditFile& file = list.emplace_back();
  if (list.size() > 1) {
    EditFile& before = *std::prev(list.end(), 2);
    before.next = &file;
    file.prev = &before;
  }
  open_files = &list.front();
  return &file;
}

void open_file_remove(EditFile* file) {
  std::list<EditFile>& list = records();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (&*it != file) {
      continue;
    }
    if (file->prev != nullptr) {
      file->prev->next = file->next;
    }
    if (file->next != nullptr) {
      file->next->prev = file->prev;
    }
    chain_free(file->head);
    list.erase(it);
    open_files = list.empty() ? nullptr : &list.front();
    return;
  }
}

void close_all_files() {
  while (open_files != nullptr) {
    open_file_remove(open_files);
  }
}

void swap_open_files(OpenFileList& other) {
  records().swap(other.records);
  std::swap(open_files, other.first);
}

}  // namespace editor
