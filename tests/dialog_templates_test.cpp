// Every window of the configurator and of the upgrade installer keeps its
// controls inside the dialog and apart from one another (the windows' sizes
// in pixels are checked on the real windows under Wine).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/template_checks.h"

namespace {

TEST(DialogTemplates, EveryControlLiesInsideItsDialogAndNoneCoversAnother) {
  const std::vector<const ui::DialogTemplate*> all = testsupport::EveryTemplate();
  ASSERT_EQ(all.size(), 15u);
  for (const ui::DialogTemplate* t : all) {
    SCOPED_TRACE(t->caption);
    EXPECT_FALSE(t->controls.empty());
    EXPECT_EQ(testsupport::OutsideTheDialog(*t), std::vector<std::string>{});
    EXPECT_EQ(testsupport::Overlapping(*t), std::vector<std::string>{});
  }
}

// The checks themselves: a control moved past the dialog's edge or onto
// another is named.
TEST(DialogTemplates, TheChecksNameAControlOutsideAndTwoThatCoverOneAnother) {
  ui::DialogTemplate t;
  t.cx = 100;
  t.cy = 50;
  t.controls = {ui::GroupBox(ui::kIdStatic, "Group", 0, 0, 100, 50), ui::Text(ui::kIdStatic, "Label", 5, 10, 40, 8),
                ui::Edit(10, 50, 8, 40, 12), ui::ComboBox(11, {}, 5, 25, 90, 80)};
  EXPECT_EQ(testsupport::OutsideTheDialog(t), std::vector<std::string>{});  // an open list may reach beyond it
  EXPECT_EQ(testsupport::Overlapping(t), std::vector<std::string>{});
  EXPECT_EQ(testsupport::IdsOf(testsupport::InGroup(t, "Group")), (std::vector<int>{10, 11}));
  EXPECT_EQ(testsupport::LabelsOf(testsupport::InGroup(t, "Group")), std::vector<std::string>{"Label"});
  EXPECT_TRUE(testsupport::InGroup(t, "No such group").empty());

  t.controls[2].x = 61;  // 61 + 40 > 100
  t.controls[3].y = 12;  // its selection field now covers the label and the box
  EXPECT_EQ(testsupport::OutsideTheDialog(t), std::vector<std::string>{"edit 10"});
  EXPECT_EQ(testsupport::Overlapping(t),
            (std::vector<std::string>{"text -1 \"Label\" and combo box 11", "edit 10 and combo box 11"}));
  EXPECT_EQ(testsupport::IdsOf(testsupport::InGroup(t, "Group")), std::vector<int>{11});
}

}  // namespace
