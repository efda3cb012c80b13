// The expected form as data: the table is whole (names once, every parent
// listed), the reader refuses what it cannot read, and the tables the front
// ends loop over (the controls' roles, the about lines) name controls the
// form has, of the right kind.

#include "expected_form.h"
#include "refused_lines.h"

#include "build_info.h"
#include "rules/form.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testing_support::ExpectedControl;
using testing_support::ReadExpectedForm;

// Fills the {name} placeholders in the table's texts. The values are fixed here, so the expected
// text does not depend on the build; a placeholder with no entry, such as {nobody}, must be
// refused.
const std::map<std::string, std::string> kValues = {
    {"version", "1-2.3"}, {"author", "A"}, {"place", "P"}, {"email", "E"}};

// Returns the first control of that name, or null. The pointer points into `form`, so it is good
// only while that vector lives unchanged.
const ExpectedControl* Find(const std::vector<ExpectedControl>& form, std::string_view name) {
    for (const ExpectedControl& control : form)
        if (control.name == name) return &control;
    return nullptr;
}

TEST(ExpectedForm, EveryControlOnceOnAListedParent) {
    const std::vector<ExpectedControl> form = ReadExpectedForm(TYREHEIGHT_EXPECTED_FORM, kValues);
    std::set<std::string> names;
    int windows = 0;
    for (const ExpectedControl& control : form) {
        SCOPED_TRACE(control.name);
        EXPECT_TRUE(names.insert(control.name).second) << "listed twice";
        // An empty parent marks a window. Any other parent is looked up in the whole form, so it
        // may be listed after its child.
        if (control.parent.empty())
            ++windows;
        else
            EXPECT_NE(Find(form, control.parent), nullptr) << "no parent " << control.parent;
    }
    EXPECT_EQ(windows, 1);
    // Shows that placeholders are filled in: {version} becomes 1-2.3 within the label's text.
    const ExpectedControl* about = Find(form, "Label5");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text, "ВЕРСИЯ 1-2.3");
}

TEST(ExpectedForm, RolesAndAboutLinesNameControlsOfTheForm) {
    const std::vector<ExpectedControl> form = ReadExpectedForm(TYREHEIGHT_EXPECTED_FORM, kValues);
    for (const rules::ControlRole& entry : rules::kControlRoles) {
        const ExpectedControl* control = Find(form, entry.control);
        // Must be an ASSERT, since the next check dereferences the pointer; a missing control ends
        // the test there.
        ASSERT_NE(control, nullptr) << entry.control;
        // The Calculate role belongs to a button, every other role to an edit box.
        EXPECT_EQ(control->kind, entry.role == rules::Role::Calculate ? "TButton" : "TEdit")
            << entry.control;
    }
    for (const build_info::AboutLine& line : build_info::kAboutLines) {
        const ExpectedControl* control = Find(form, line.control);
        ASSERT_NE(control, nullptr) << line.control;
        EXPECT_EQ(control->kind, "TLabel") << line.control;
        EXPECT_EQ(control->parent, "TabSheet3") << line.control;
    }
}

TEST(ExpectedForm, ReaderRefusesWhatItCannotRead) {
    const BadLine cases[] = {
        {"too few fields", "Edit1\tTEdit\tTabSheet1\t1\t2\t3\t4\n"},
        {"too many fields", "Edit1\tTEdit\tTabSheet1\t1\t2\t3\t4\t-\tx\ty\n"},
        {"no number", "Edit1\tTEdit\tTabSheet1\t1\tx\t3\t4\t-\n"},
        {"number and more", "Edit1\tTEdit\tTabSheet1\t1\t2px\t3\t4\t-\n"},
        {"empty pixels", "Edit1\tTEdit\tTabSheet1\t\t2\t3\t4\t-\n"},
        {"unknown align", "Label1\tTLabel\tTabSheet1\t1\t2\t3\t4\tright\tx\n"},
        {"unknown value", "Label1\tTLabel\tTabSheet1\t1\t2\t3\t4\tleft\t{nobody}\n"},
        {"unclosed value", "Label1\tTLabel\tTabSheet1\t1\t2\t3\t4\tleft\t{version\n"},
    };
    ExpectEachRefused("expected_form_test.tsv", "# a comment\n\n", cases,
                      [](const std::string& path) { ReadExpectedForm(path, kValues); });
}

}  // namespace
