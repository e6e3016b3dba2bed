#include "winlib/form_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/key_source.h"
#include "winlib/line_editor.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::HeadlessKeySource;
using platform::KC_ENTER;
using platform::KC_ESC;
using platform::KC_SHIFT_TAB;
using platform::KC_SPACE;
using platform::KC_TAB;
using Keys = std::vector<KeyCode>;
using Rows = std::vector<std::string>;

constexpr char kHint[] = "RETURN, TAB, SHIFT TAB, ESC ";

// A framed row of a window whose interior is `interior` cells wide.
std::string framed(std::string text, std::size_t interior) {
  return "│" + text + std::string(interior - text.size(), ' ') + "│";
}

std::string repeat(const char* piece, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    line += piece;
  }
  return line;
}

int handler_runs = 0;
void count_run() {
  ++handler_runs;
}

class FormDialogTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::set_key_source(&keys);
    handler_runs = 0;
    insert_off();
    accept_printable();
  }
  void TearDown() override { platform::set_key_source(nullptr); }

  // Runs the dialog on `script`, one key each time the dialog asks for one. Keeps, for every key
  // asked for, the field that had the cursor (its row in the window) and the window's interior rows.
  KeyCode run(FormDescriptor& form, Keys script) {
    focus.clear();
    screens.clear();
    help.clear();
    std::size_t next = 0;
    keys.set_dry_callback([&, script](HeadlessKeySource& source) {
      int row = 0;
      int column = 0;
      cursor_get(row, column);
      focus.push_back(row - form.row);
      screens.push_back(rect(capture_col, capture_row, capture_width, capture_height));
      help.push_back(current_window->help_topic);
      if (next == script.size()) {
        return HeadlessKeySource::Dry::EndRun;
      }
      source.push(script[next++]);
      return HeadlessKeySource::Dry::Continue;
    });
    return form_dialog(&form);
  }

  HeadlessKeySource keys;
  int capture_col = 0;  // the screen rectangle kept for each key
  int capture_row = 1;
  int capture_width = 41;
  int capture_height = 9;
  std::vector<int> focus;
  std::vector<Rows> screens;
  std::vector<int> help;
};

// A form of every kind: text, yes/no, separator, number, button and the closing hint.
struct SampleForm {
  std::string name = "old";
  std::uint16_t flag = 0;
  char count[4] = "12";
  FormField name_field{"Name :", EditBuffer(name), 20, FORM_TEXT, 11};
  FormField flag_field{"Sub :", &flag, 0, FORM_YES_NO, 12};
  FormField separator{nullptr, {}, 0, FORM_SEPARATOR, 13};
  FormField count_field{"Count :", EditBuffer(count), 3, FORM_NUMBER, 14};
  FormField button{"Run", &count_run, 0, FORM_BUTTON, 15};
  FormField hint{kHint, {}, 0, FORM_STATIC, 16};
  const FormField* fields[7] = {&name_field, &flag_field, &separator, &count_field, &button, &hint, nullptr};
  FormDescriptor form{1, 2, 30, 10, " Test ", fields};
};

TEST_F(FormDialogTest, DrawsEveryKind) {
  SampleForm sample;
  EXPECT_EQ(run(sample.form, {KC_ESC}), KC_ESC);
  ASSERT_EQ(screens.size(), 1u);
  // The hint asks for 10 + 28 = 38 columns of content: the window is 41 wide and 6 + 2 rows high.
  Rows rows = screens[0];
  EXPECT_NE(rows[0].find("─ Test ─"), std::string::npos);
  rows.erase(rows.begin());
  EXPECT_EQ(rows, (Rows{
                      framed("Name :   old", 39),
                      framed("Sub :    [NO ]", 39),
                      "├" + repeat("─", 39) + "┤",
                      framed("Count :  12", 39),
                      framed("<Run>", 39),
                      framed(kHint, 39),
                      "└" + repeat("─", 39) + "┘",
                      std::string(41, ' '),
                  }));
  EXPECT_EQ(rect(0, 1, 42, 9), Rows(9, std::string(42, ' '))) << "closed again";
}

TEST_F(FormDialogTest, SizingWidensValueColumnForLabelsOnly) {
  std::string comment = "hi";
  std::string command = "cmd";
  FormField comment_field{"Comment :", EditBuffer(comment), 8, FORM_TEXT, 0};
  FormField command_field{"F05       : ", EditBuffer(command), 80, FORM_TEXT, 0};
  FormField hint{kHint, {}, 0, FORM_STATIC, 0};
  const FormField* fields[] = {&comment_field, &command_field, &hint, nullptr};
  capture_row = 1;
  capture_width = 60;
  capture_height = 1;
  for (int min_width : {50, 30}) {
    FormDescriptor form{1, 1, min_width, 9, nullptr, fields};
    EXPECT_EQ(run(form, {KC_ESC}), KC_ESC);
    EXPECT_EQ(form.value_col, 15) << "a 12-character label widens it to 12 + 3; the static text does not";
    // 50 + 3 columns, or 15 + 28 = 43 (the static text's ask) + 3.
    int outer = min_width == 50 ? 53 : 46;
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], Rows{framed("Comment :     hi", outer - 2) + std::string(60 - outer, ' ')});
  }
}

TEST_F(FormDialogTest, FocusOrder) {
  struct Case {
    Keys keys;
    std::vector<int> focus;  // the field that asks for each key
  };
  const Case cases[] = {
      {{KC_TAB, KC_TAB, KC_TAB, KC_TAB, KC_ESC}, {0, 1, 3, 4, 0}},  // separator and hint passed
      {{KC_SHIFT_TAB, KC_ESC}, {0, 0}},  // the hint at the end hands the focus straight back
      {{KC_TAB, KC_TAB, KC_SHIFT_TAB, KC_ESC}, {0, 1, 3, 1}},  // the separator passes it on backwards
      {{KC_TAB, KC_TAB, KC_TAB, KC_SHIFT_TAB, KC_ESC}, {0, 1, 3, 4, 3}},
      {{platform::KC_UP, platform::KC_DOWN, KC_ESC}, {0, 0, 0}},  // other keys keep the focus
      {{KC_TAB, 'x', KC_ESC}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SampleForm sample;
    EXPECT_EQ(run(sample.form, c.keys), KC_ESC);
    EXPECT_EQ(focus, c.focus) << ::testing::PrintToString(c.keys);
  }
  SampleForm sample;
  EXPECT_EQ(run(sample.form, {KC_TAB, KC_TAB, KC_TAB, KC_ESC}), KC_ESC);
  EXPECT_EQ(help, (std::vector<int>{11, 12, 14, 15})) << "each field's help topic while it has the focus";

  const FormField* without_hint[] = {&sample.name_field, &sample.flag_field, nullptr};
  sample.form.fields = without_hint;
  EXPECT_EQ(run(sample.form, {KC_SHIFT_TAB, KC_TAB, KC_ESC}), KC_ESC);
  EXPECT_EQ(focus, (std::vector<int>{0, 1, 0})) << "Shift-Tab on the first field wraps to the last";
}

TEST_F(FormDialogTest, EnterEscAndValues) {
  SampleForm sample;
  EXPECT_EQ(run(sample.form, {'n', 'e', 'w', KC_ESC}), KC_ESC);
  EXPECT_EQ(sample.name, "new") << "edits stay after Esc";

  sample.flag = 2;
  EXPECT_EQ(run(sample.form, {KC_TAB, KC_SPACE, KC_SPACE, KC_SPACE, KC_ENTER}), KC_ENTER);
  EXPECT_EQ(sample.flag, 1) << "2 becomes 1, then 0, then 1";
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_EQ(screens[2][2], framed("Sub :    [YES]", 39));
  EXPECT_EQ(screens[3][2], framed("Sub :    [NO ]", 39));

  // Letters end the number edit; the field is entered again with its text, and a digit replaces it.
  EXPECT_EQ(run(sample.form, {KC_TAB, KC_TAB, 'a', 'b', '7', KC_ENTER}), KC_ENTER);
  EXPECT_STREQ(sample.count, "7");
  EXPECT_EQ(focus, (std::vector<int>{0, 1, 3, 3, 3, 3}));
  EXPECT_EQ(accept_kind, ACCEPT_PRINTABLE);
}

TEST_F(FormDialogTest, Button) {
  struct Case {
    Keys keys;
    KeyCode end;
    std::vector<int> focus;
  };
  const Case cases[] = {
      {{KC_ENTER, KC_TAB, KC_ESC}, KC_ESC, {4, 4, 0}},  // Enter runs it, Tab moves on
      {{KC_ENTER, KC_ENTER}, KC_ENTER, {4, 4}},         // the key after the handler ends the dialog
      {{KC_ENTER, 'x', KC_ESC}, KC_ESC, {4, 4, 4}},     // or keeps the focus on the button
  };
  for (const Case& c : cases) {
    SampleForm sample;
    handler_runs = 0;
    Keys keys_to_button = {KC_TAB, KC_TAB, KC_TAB};
    keys_to_button.insert(keys_to_button.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(run(sample.form, keys_to_button), c.end);
    EXPECT_EQ(handler_runs, 1);
    EXPECT_EQ(std::vector<int>(focus.begin() + 3, focus.end()), c.focus);
  }
}

}  // namespace
}  // namespace winlib
