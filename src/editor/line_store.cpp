// The line store over one reserved range of address space: slot numbers are indexes into it, so a
// record never moves and a link costs four bytes.
#include "editor/line_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/system/anonymous_memory.h"

namespace editor {

namespace detail {
EditLine* store_base = nullptr;
std::vector<char*> owned_texts;
}  // namespace detail

namespace {

constexpr std::size_t kMaxSlots = std::size_t{EditLine::kSlotBits} + 1;
constexpr std::size_t kLeastReservation = std::size_t{64} << 20;

platform::ReservedMemory store;
std::uint32_t fresh_slot = 1;  // the first slot never handed out; slot 0 means "no line"
std::uint32_t free_slots = 0;  // taken-back records, linked through next_ref
std::size_t in_use = 0;
std::vector<std::uint32_t> free_owned;  // owned-text numbers to use again

// The owned text of a line that gives it up.
void free_owned_text(EditLine* line) {
  std::free(detail::owned_texts[line->text_ref]);
  detail::owned_texts[line->text_ref] = nullptr;
  free_owned.push_back(line->text_ref);
}

bool open_store() {
  if (store.data() != nullptr) {
    return true;
  }
  if (!store.reserve(kMaxSlots * sizeof(EditLine), kLeastReservation)) {
    return false;
  }
  detail::store_base = reinterpret_cast<EditLine*>(store.data());
  fresh_slot = 1;
  free_slots = 0;
  return true;
}

void close_store() {
  store.release();
  detail::store_base = nullptr;
  fresh_slot = 1;
  free_slots = 0;
}

}  // namespace

EditLine* new_line_record() {
  if (!open_store()) {
    return nullptr;
  }
  EditLine* line = nullptr;
  if (free_slots != 0) {
    line = detail::store_base + free_slots;
    free_slots = line->next_ref & EditLine::kSlotBits;
  } else {
    std::size_t needed = (std::size_t{fresh_slot} + 1) * sizeof(EditLine);
    if (fresh_slot > EditLine::kSlotBits || !store.make_usable(needed)) {
      return nullptr;
    }
    line = detail::store_base + fresh_slot++;
  }
  *line = EditLine{};
  ++in_use;
  return line;
}

EditLine* new_line_records(std::uint32_t count, std::uint32_t& got) {
  got = 0;
  if (!open_store()) {
    return nullptr;
  }
  std::uint32_t room = EditLine::kSlotBits + 1 - fresh_slot;
  std::uint32_t wanted = std::min(count, room);
  // Records are made usable a run at a time; fewer fit when memory is short.
  while (wanted > 0 && !store.make_usable((std::size_t{fresh_slot} + wanted) * sizeof(EditLine))) {
    wanted /= 2;
  }
  if (wanted == 0) {
    return nullptr;
  }
  EditLine* first = detail::store_base + fresh_slot;
  fresh_slot += wanted;
  in_use += wanted;
  got = wanted;
  return first;  // fresh slots are still zero
}

void return_unused_records(std::uint32_t count) {
  fresh_slot -= count;
  in_use -= count;
}

void free_line_record(EditLine* line) {
  if (line == nullptr) {
    return;
  }
  if (line->owns_text()) {
    free_owned_text(line);
  }
  *line = EditLine{};
  line->next_ref = free_slots;
  free_slots = slot_of(line);
  if (--in_use == 0) {
    close_store();
    detail::owned_texts.clear();
    detail::owned_texts.shrink_to_fit();
    free_owned.clear();
    free_owned.shrink_to_fit();
  }
}

std::uint32_t slot_of(const EditLine* line) {
  return line == nullptr ? 0 : static_cast<std::uint32_t>(line - detail::store_base);
}

void link_after(EditLine* line, EditLine* fresh) {
  EditLine* old_next = line->next();
  std::uint32_t fresh_slot_number = slot_of(fresh);
  fresh->set_prev_slot(slot_of(line));
  fresh->set_next_slot(slot_of(old_next));
  line->set_next_slot(fresh_slot_number);
  if (old_next != nullptr) {
    old_next->set_prev_slot(fresh_slot_number);
  }
}

bool own_text(EditLine* line, std::string_view text) {
  if (text.size() > UINT32_MAX) {
    return false;
  }
  auto* copy = static_cast<char*>(std::malloc(sizeof(std::uint32_t) + text.size() + 1));
  if (copy == nullptr) {
    return false;
  }
  auto length = static_cast<std::uint32_t>(text.size());
  std::memcpy(copy, &length, sizeof length);
  if (!text.empty()) {
    std::memcpy(copy + sizeof length, text.data(), text.size());
  }
  copy[sizeof length + text.size()] = '\0';
  if (line->owns_text()) {
    std::free(detail::owned_texts[line->text_ref]);
    detail::owned_texts[line->text_ref] = copy;
    return true;
  }
  if (free_owned.empty()) {
    try {
      detail::owned_texts.push_back(copy);
    } catch (const std::bad_alloc&) {
      std::free(copy);
      return false;
    }
    line->text_ref = static_cast<std::uint32_t>(detail::owned_texts.size() - 1);
  } else {
    line->text_ref = free_owned.back();
    free_owned.pop_back();
    detail::owned_texts[line->text_ref] = copy;
  }
  line->prev_ref &= EditLine::kSlotBits;  // no offset, no CR: the text is owned
  line->next_ref |= EditLine::kOwnedBit;
  return true;
}

std::size_t lines_in_use() {
  return in_use;
}

}  // namespace editor
