// Copy, move, copy with subdirectories, delete, make path and attributes with every call of the
// fault-injecting drive F: failed in turn: the error is shown with the file's name, nothing under a
// final name is partial, the source is intact, and a move never loses the only copy.
#include <sys/stat.h>

#include <filesystem>

#include "fault_case.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Bytes that differ everywhere, so that a cut or a shifted copy shows.
std::string data_of(std::size_t size, unsigned seed) {
  // The same size and seed give the same bytes each time, so a check can compute the expected
  // content again instead of keeping a copy of it.
  std::string text(size, '\0');
  unsigned value = seed;
  for (char& c : text) {
    value = value * 1103515245U + 12345U;
    // Bits 16 to 23 are taken because the low bits of such a generator repeat after a few steps.
    // With seed 1 the first value is 1103527590, shifted it is 16838, and the byte kept is 0xC6.
    // The unsigned arithmetic wraps by definition, so overflow is harmless here.
    c = static_cast<char>(value >> 16);
  }
  return text;
}

// Larger than one read of the file system (128 KiB), so a file takes several.
const std::string kData = data_of(200000, 1);
// Differs from kData in length and content, so a target that was left alone can be told from one
// that was replaced or cut short.
const std::string kOld = "the old file\n";

std::vector<KeyCode> typed(const std::string& text) {
  return scenario::keys({scenario::text_keys(text), {KC_ENTER}});
}

class FileFaults : public FaultTest {
 protected:
  // Both files must exist for a true result: a failed stat gives false, so two zeroed structures
  // are never compared. The comparison goes down to the nanoseconds, so a copy stamped with only
  // the whole seconds of a finer source time does not pass.
  [[nodiscard]] bool same_time(const std::string& a, const std::string& b) const {
    struct stat one {};
    struct stat two {};
    return ::stat(host(a).c_str(), &one) == 0 && ::stat(host(b).c_str(), &two) == 0 &&
           one.st_mtim.tv_sec == two.st_mtim.tv_sec && one.st_mtim.tv_nsec == two.st_mtim.tv_nsec;
  }
  [[nodiscard]] std::vector<std::string> leftovers_on(const std::string& os2_folder) const {
    return leftovers(host(os2_folder));
  }
};

// One row of the copy test. `keys` are pressed in the start folder; in the row within the drive
// the destination SUB lies beside the source, which is why its keys begin with KC_DOWN.
// `target_exists` decides both what is put at the target beforehand and what must still be there
// after a failure.
struct CopyCase {
  const char* title;
  const char* start;  // the folder the program starts in; the source is its only file
  std::vector<KeyCode> keys;
  const char* source;
  const char* destination;  // a folder that exists
  bool target_exists;
};

// Holds a copy to all or nothing: afterwards the target is either the full new data with the
// source's time, or exactly what was there before together with an error that names the file.
TEST_F(FileFaults, CopyOfOneFile) {
  const std::vector<CopyCase> cases = {
      {"from the failing drive", "F:\\", {'c'}, "F:\\A.TXT", "C:\\OUT", false},
      {"onto the failing drive", "C:\\", {'c'}, "C:\\A.TXT", "F:\\", false},
      {"over an old file on the failing drive", "C:\\", {'c'}, "C:\\A.TXT", "F:\\", true},
      {"within the failing drive", "F:\\", {KC_DOWN, 'c'}, "F:\\A.TXT", "F:\\SUB", false},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.title);
    // A drive root already ends in a backslash, a folder does not: "F:\" gives F:\A.TXT and
    // "C:\OUT" gives C:\OUT\A.TXT.
    const std::string target =
        std::string(c.destination) + (std::string(c.destination).ends_with("\\") ? "" : "\\") + "A.TXT";
    h.start_in(c.start);
    int injected = each_fault(
        [&] {
          put(c.source, kData);
          fs::create_directories(host(c.destination));
          // The answer to "FILE EXISTS" is listed for every row, but only the row that puts kOld
          // here has an old file to be asked about.
          if (c.target_exists) {
            put(target, kOld);
          }
        },
        c.keys, {{"Destination :", typed(c.destination)}, {"New name :", {KC_ENTER}}, {"FILE EXISTS", {'y'}}},
        [&](const CaseRun& run, const std::optional<Fault>& fault) {
          EXPECT_TRUE(bytes(c.source) == kData) << "the source is intact: " << bytes_text(bytes(c.source));
          std::optional<std::string> now = bytes(target);
          // A missing target is an empty optional, which compares unequal to any string, so it
          // counts as not copied.
          bool copied = now == kData;
          if (copied) {
            // Checked whichever call failed: when setting the time is what fails, a complete file
            // with the wrong time under the final name is not accepted.
            EXPECT_TRUE(same_time(c.source, target)) << "the copy has the source's time";
          } else {
            EXPECT_TRUE(now == (c.target_exists ? std::optional<std::string>(kOld) : std::nullopt))
                << "the target is the old file or none, never a part: " << bytes_text(now);
            EXPECT_TRUE(run.error_names({"A.TXT"})) << run.all_screens();
          }
          // Success is demanded in three situations: no fault was set, the rule was never reached,
          // or a read was only short. faultfs halves a short read, so a request for 131072 bytes
          // brings 65536, and the program has to read on from there without reporting an error.
          if (!fault || !run.hit() || fault->error == "SHORT") {
            EXPECT_TRUE(copied) << "nothing failed, or only a read came short\n" << run.all_screens();
            EXPECT_FALSE(run.error_shown()) << run.all_screens();
          }
          // Holds for failed runs too, so an interrupted copy has to clear away whatever it wrote
          // under another name.
          EXPECT_EQ(leftovers_on(c.destination), std::vector<std::string>{});
        });
    // Without this the test could pass on fault-free runs alone, having tried no failure.
    EXPECT_GT(injected, 0);
    // An EXPECT does not end the test, so this stops before the next row piles its own messages on
    // top of the first failure.
    if (HasFailure()) {
      return;
    }
  }
}

// Like CopyCase but without an old file at the target: no row here moves over an existing one.
struct MoveCase {
  const char* title;
  const char* start;  // the folder the program starts in; the source is its only file
  std::vector<KeyCode> keys;
  const char* source;
  const char* destination;  // a folder that exists
};

// A failed move may end with the file at the source, at the target or at both, as when the copy
// succeeded and removing the source did not. What may never happen is that both are gone or that
// either one is partial.
TEST_F(FileFaults, MoveOfOneFile) {
  const std::vector<MoveCase> cases = {
      {"from the failing drive to another", "F:\\", {'m'}, "F:\\A.TXT", "C:\\OUT"},
      {"from another drive onto the failing one", "C:\\", {'m'}, "C:\\A.TXT", "F:\\"},
      {"within the failing drive", "F:\\", {KC_DOWN, 'm'}, "F:\\A.TXT", "F:\\SUB"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string target =
        std::string(c.destination) + (std::string(c.destination).ends_with("\\") ? "" : "\\") + "A.TXT";
    h.start_in(c.start);
    int injected = each_fault(
        [&] {
          put(c.source, kData);
          fs::create_directories(host(c.destination));
        },
        c.keys, {{"Destination :", typed(c.destination)}},
        [&](const CaseRun& run, const std::optional<Fault>& fault) {
          std::optional<std::string> from = bytes(c.source);
          std::optional<std::string> to = bytes(target);
          EXPECT_TRUE(from || to) << "the only copy is lost";
          EXPECT_TRUE(!from || from == kData) << "the source is intact: " << bytes_text(from);
          EXPECT_TRUE(!to || to == kData) << "the target is whole or none: " << bytes_text(to);
          // The source has to be gone as well. A whole target beside a remaining source is not a
          // finished move, so the error has to be shown in that state too.
          bool moved = !from && to == kData;
          if (!moved) {
            EXPECT_TRUE(run.error_names({"A.TXT"})) << run.all_screens();
          }
          if (!fault || !run.hit() || fault->error == "SHORT") {
            EXPECT_TRUE(moved) << "nothing failed, or only a read came short\n" << run.all_screens();
            EXPECT_FALSE(run.error_shown()) << run.all_screens();
          }
          EXPECT_EQ(leftovers_on(c.destination), std::vector<std::string>{});
        });
    EXPECT_GT(injected, 0);
    if (HasFailure()) {
      return;
    }
  }
}

// The files of the tree that the copy and delete tests use, below its top folder.
const std::vector<std::string> kTreeFiles = {"A.TXT", "SUB\\B.TXT", "SUB\\DEEP\\C.TXT"};
// Folders are listed beside the files because a failure can strike while a folder is made, listed
// or removed, and the error then names that folder.
const std::vector<std::string> kTreeNames = {"TREE", "A.TXT", "SUB", "B.TXT", "DEEP", "C.TXT"};

// Setup and checks both call this with the file's index, so they agree on the content. Index 0
// gives 150000 bytes, more than one read of 128 KiB (131072), and the others 3000; the seeds 7, 8,
// 9 make every file different, so swapped contents would show.
std::string tree_data(std::size_t index) {
  return data_of(index == 0 ? 150000 : 3000, static_cast<unsigned>(index + 7));
}

// A batch may stop halfway, with one file done and the other not. Each file is therefore checked
// by itself for loss and partial data, and only the combined result decides whether an error has
// to be on the screen.
TEST_F(FileFaults, CopyAndMoveOfSelectedFiles) {
  struct BatchCase {
    const char* title;
    const char* start;  // holds the two selected files
    KeyCode key;
    const char* destination;
    bool move;
  };
  const std::vector<BatchCase> cases = {
      {"copied onto the failing drive", "C:\\", KC_ALT_C, "F:\\OUT", false},
      {"moved from the failing drive", "F:\\", KC_ALT_M, "C:\\OUT", true},
  };
  const std::vector<std::string> names = {"ONE.TXT", "TWO.TXT"};
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.title);
    h.start_in(c.start);
    // The mask fits both ONE.TXT and TWO.TXT. It is set outside the setup function, once for each
    // row.
    prelude = scenario::keys({scenario::text_keys("s*.TXT"), {KC_ENTER}});
    int injected = each_fault(
        [&] {
          for (std::size_t i = 0; i < names.size(); ++i) {
            // Every `start` ends in a backslash, so the name is appended directly; `destination`
            // has none, so the check below adds it.
            put(c.start + names[i], tree_data(i));
          }
          fs::create_directories(host(c.destination));
        },
        {c.key}, {{"Destination :", typed(c.destination)}, {" With confirmation ? ", {'n'}}},
        [&](const CaseRun& run, const std::optional<Fault>& fault) {
          bool done = true;
          for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            std::optional<std::string> from = bytes(c.start + names[i]);
            std::optional<std::string> to = bytes(std::string(c.destination) + "\\" + names[i]);
            EXPECT_TRUE(from || to) << "the only copy is lost";
            EXPECT_TRUE(!from || from == tree_data(i)) << "the source is intact: " << bytes_text(from);
            EXPECT_TRUE(!to || to == tree_data(i)) << "a copy is whole or none: " << bytes_text(to);
            // For a copy only the target counts; for a move the source must have gone too.
            done = done && to == tree_data(i) && (!c.move || !from);
          }
          if (!done) {
            // Either of the two names will do, since the fault may hit the first file or the
            // second.
            EXPECT_TRUE(run.error_names(names)) << run.all_screens();
          }
          if (!fault || !run.hit() || fault->error == "SHORT") {
            EXPECT_TRUE(done) << "nothing failed, or only a read came short\n" << run.all_screens();
            EXPECT_FALSE(run.error_shown()) << run.all_screens();
          }
          EXPECT_EQ(leftovers_on(c.destination), std::vector<std::string>{});
        });
    EXPECT_GT(injected, 0);
    if (HasFailure()) {
      return;
    }
  }
}

// The tree is three levels deep, so the faults also fall on making and listing folders and not
// just on file data. A failed run may leave some files copied and others absent, but each one
// present must be whole.
TEST_F(FileFaults, CopyWithSubdirectories) {
  struct TreeCase {
    const char* title;
    const char* start;  // TREE is the only folder there
    const char* destination;
  };
  const std::vector<TreeCase> cases = {
      {"from the failing drive", "F:\\", "C:\\OUT"},
      {"onto the failing drive", "C:\\", "F:\\OUT"},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.title);
    h.start_in(c.start);
    const std::string source = std::string(c.start) + "TREE\\";
    const std::string target = std::string(c.destination) + "\\TREE\\";
    int injected = each_fault(
        [&] {
          for (std::size_t i = 0; i < kTreeFiles.size(); ++i) {
            put(source + kTreeFiles[i], tree_data(i));
          }
          fs::create_directories(host(c.destination));
        },
        {'c'},
        {{"Destination :", typed(c.destination)},
         {"Mask :", {KC_ENTER}},
         {" Copy with subdirectories ? ", {'y'}}},
        [&](const CaseRun& run, const std::optional<Fault>& fault) {
          bool whole = true;
          for (std::size_t i = 0; i < kTreeFiles.size(); ++i) {
            SCOPED_TRACE(kTreeFiles[i]);
            // Stricter than in the move tests: a copy has no reason to touch the source, so every
            // file must still be there in full after every run.
            EXPECT_TRUE(bytes(source + kTreeFiles[i]) == tree_data(i)) << "the source is intact";
            std::optional<std::string> copy = bytes(target + kTreeFiles[i]);
            EXPECT_TRUE(!copy || copy == tree_data(i)) << "a copy is whole or none: " << bytes_text(copy);
            // A single missing file makes the whole copy incomplete, and the run then has to show
            // an error.
            whole = whole && copy == tree_data(i);
          }
          if (!whole) {
            EXPECT_TRUE(run.error_names(kTreeNames)) << run.all_screens();
          }
          if (!fault || !run.hit() || fault->error == "SHORT") {
            EXPECT_TRUE(whole) << "nothing failed, or only a read came short\n" << run.all_screens();
            EXPECT_FALSE(run.error_shown()) << run.all_screens();
          }
          EXPECT_EQ(leftovers_on(c.destination), std::vector<std::string>{});
        });
    EXPECT_GT(injected, 0);
    if (HasFailure()) {
      return;
    }
  }
}

// Runs two rounds on the failing drive, one for a single file and one for a tree, each with its
// own count of injected faults. A deletion may fail, but it must not cut a file short or leave
// something behind without saying so.
TEST_F(FileFaults, DeleteOfAFileAndOfATree) {
  h.start_in("F:\\");
  int injected = each_fault([&] { put("F:\\A.TXT", kData); }, {KC_DEL}, {{" Delete ' A.TXT ' ? ", {'y'}}},
                            [&](const CaseRun& run, const std::optional<Fault>& fault) {
                              std::optional<std::string> left = bytes("F:\\A.TXT");
                              EXPECT_TRUE(!left || left == kData) << "gone or intact: " << bytes_text(left);
                              if (left) {
                                EXPECT_TRUE(run.error_names({"A.TXT"})) << run.all_screens();
                              }
                              // Short reads get no special treatment here: in any run whose rule
                              // was hit, a file that remains is accepted as long as the error is
                              // shown.
                              if (!fault || !run.hit()) {
                                EXPECT_FALSE(left) << run.all_screens();
                              }
                            });
  EXPECT_GT(injected, 0);

  injected = each_fault(
      [&] {
        for (std::size_t i = 0; i < kTreeFiles.size(); ++i) {
          put("F:\\TREE\\" + kTreeFiles[i], tree_data(i));
        }
      },
      {KC_DEL},
      {{" Delete ' TREE ' ? ", {'y'}},
       {" Delete all directories below 'TREE' ? ", {'y'}},
       {" ATTENTION, ALL FILES AND DIRECTORIES BELOW 'TREE' WILL BE DELETED !", {'y'}}},
      [&](const CaseRun& run, const std::optional<Fault>& fault) {
        // Files may disappear one by one, so after a failure C.TXT can be gone while A.TXT
        // remains; the content of whatever is left must be unchanged.
        for (std::size_t i = 0; i < kTreeFiles.size(); ++i) {
          std::optional<std::string> left = bytes("F:\\TREE\\" + kTreeFiles[i]);
          EXPECT_TRUE(!left || left == tree_data(i))
              << kTreeFiles[i] << " gone or intact: " << bytes_text(left);
        }
        // Looking at the top folder is enough to see an incomplete deletion, because a folder that
        // still holds anything cannot be removed.
        bool remains = fs::exists(host("F:\\TREE"));
        if (remains) {
          // Both are needed: the notice that something was not deleted and a name from the tree
          // that tells the user where.
          EXPECT_TRUE(run.shows("not deleted !") && run.error_names(kTreeNames)) << run.all_screens();
        }
        if (!fault || !run.hit()) {
          EXPECT_FALSE(remains) << run.all_screens();
        }
      });
  EXPECT_GT(injected, 0);
}

// Three folders have to be made, each inside the one before, so a fault can hit at any level. The
// setup is empty because nothing needs to exist beforehand.
TEST_F(FileFaults, MakePath) {
  h.start_in("F:\\");
  const std::string path = "F:\\NEW\\DEEP\\PATH";
  int injected =
      each_fault([] {}, {KC_SHIFT_F1 + 4}, {{"Create path :", typed(path)}, {" Create path '", {'y'}}},
                 [&](const CaseRun& run, const std::optional<Fault>& fault) {
                   // The innermost folder can exist only if its parents do, so this one test
                   // covers all three. A part of the path left after a failure, such as F:\NEW, is
                   // accepted.
                   bool made = fs::is_directory(host(path));
                   if (!made) {
                     // The error must show the complete path as typed, not just the folder at
                     // which it stopped.
                     EXPECT_TRUE(run.error_names({path})) << run.all_screens();
                   }
                   if (!fault || !run.hit()) {
                     EXPECT_TRUE(made) << run.all_screens();
                   }
                 });
  EXPECT_GT(injected, 0);
}

// The answers form a chain: each prompt is the attribute line as the previous key should have left
// it, from "...A" through "..RA" to "H.RA", and the time is entered last. A changed layout of that
// line therefore needs matching changes here.
TEST_F(FileFaults, Attributes) {
  h.start_in("F:\\");
  // Read-only (the mode), hidden (the extended attribute), then a time and date.
  int injected = each_fault([&] { put("F:\\A.TXT", kOld); }, {'a'},
                            {{" Attr : ...A", {'r'}},
                             {" Attr : ..RA", {'h'}},
                             {" Attr : H.RA", scenario::keys({{'t', KC_HOME},
                                                              scenario::text_keys("09:05"),
                                                              {KC_ENTER, KC_HOME},
                                                              scenario::text_keys("24.12.1999"),
                                                              {KC_ENTER}})},
                             {" Time : 09:05", {KC_ENTER}}},
                            [&](const CaseRun& run, const std::optional<Fault>& fault) {
                              EXPECT_TRUE(bytes("F:\\A.TXT") == kOld) << "the data is intact";
                              struct stat info {};
                              // ASSERT leaves only this check function, not the test; without a
                              // valid stat result the mode and time below would mean nothing.
                              ASSERT_EQ(::stat(host("F:\\A.TXT").c_str(), &info), 0);
                              // 0200 is the owner's write permission: mode 0644 leaves it set,
                              // mode 0444 does not and counts as read-only.
                              bool read_only = (info.st_mode & 0200) == 0;
                              std::tm local{};
                              ::localtime_r(&info.st_mtim.tv_sec, &local);
                              // tm_year counts from 1900 and tm_mon from 0, so 99 and 11 stand for
                              // December 1999. The fields are in local time, like the time typed
                              // in; seconds are not compared.
                              bool stamped = local.tm_year == 99 && local.tm_mon == 11 &&
                                             local.tm_mday == 24 && local.tm_hour == 9 && local.tm_min == 5;
                              // Taken from the screen, while the mode and the time are read from
                              // the file itself.
                              bool hidden = run.shows(" Attr : H.RA");
                              // One missing change out of three is enough to require an error
                              // naming the file, even when the other two were made.
                              if (!(read_only && hidden && stamped)) {
                                EXPECT_TRUE(run.error_names({"A.TXT"})) << run.all_screens();
                              }
                              if (!fault || !run.hit()) {
                                EXPECT_TRUE(read_only && hidden && stamped) << run.all_screens();
                                EXPECT_FALSE(run.error_shown()) << run.all_screens();
                              }
                            });
  EXPECT_GT(injected, 0);
}

}  // namespace
}  // namespace faults
