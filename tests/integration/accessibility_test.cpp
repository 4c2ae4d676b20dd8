// The dialogs' accessible tree as ATK gives it to the bus's bridge: roles, names and states that follow
// the dialog manager as it changes, the press action clicking through the dialog's own loop, and the
// message box as an alert.
#include <gtest/gtest.h>

#include <atk/atk.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/dialog_harness.h"
#include "dialog_test_ids.h"
#include <windows.h>

using namespace testing_support;

namespace {

struct Seen {
    std::string role, name;
    std::set<std::string> states;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    out << seen.role << " '" << seen.name << "' {";
    for (const std::string& s : seen.states)
        out << ' ' << s;
    return out << " }";
}

Seen Look(AtkObject* object) {
    Seen seen{atk_role_get_name(atk_object_get_role(object)), atk_object_get_name(object), {}};
    AtkStateSet* set = atk_object_ref_state_set(object);
    for (int s = ATK_STATE_INVALID + 1; s < ATK_STATE_LAST_DEFINED; ++s)
        if (atk_state_set_contains_state(set, static_cast<AtkStateType>(s)))
            seen.states.insert(atk_state_type_get_name(static_cast<AtkStateType>(s)));
    g_object_unref(set);
    return seen;
}

// The top-level window of that name, or null; the reference is the caller's.
AtkObject* TopLevel(const std::string& name) {
    AtkObject* root = atk_get_root();
    for (int i = 0; i < atk_object_get_n_accessible_children(root); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(root, i);
        if (name == atk_object_get_name(child))
            return child;
        g_object_unref(child);
    }
    return nullptr;
}

// The window, then each of its children.
std::vector<Seen> Tree(const std::string& window) {
    std::vector<Seen> seen;
    AtkObject* top = TopLevel(window);
    if (!top)
        return seen;
    seen.push_back(Look(top));
    for (int i = 0; i < atk_object_get_n_accessible_children(top); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(top, i);
        seen.push_back(Look(child));
        g_object_unref(child);
    }
    g_object_unref(top);
    return seen;
}

// Presses the button through the tree. When the window or its button is missing from it, the test fails
// and the modal window it is in ends anyway, so that its loop does not wait for a press that never comes.
void Press(const std::string& window, int index) {
    AtkObject* top = TopLevel(window);
    AtkObject* button = top ? atk_object_ref_accessible_child(top, index) : nullptr;
    if (button && ATK_IS_ACTION(button)) {
        EXPECT_STREQ(atk_action_get_name(ATK_ACTION(button), 0), "click");
        EXPECT_TRUE(atk_action_do_action(ATK_ACTION(button), 0));
    } else {
        ADD_FAILURE() << "no button " << index << " in \"" << window << "\" in the tree";
        EndDialog(GetActiveWindow(), 0);
    }
    if (button)
        g_object_unref(button);
    if (top)
        g_object_unref(top);
}

using States = std::set<std::string>;
const States kShownButton{"enabled", "sensitive", "focusable", "showing", "visible"};

States With(States states, std::initializer_list<const char*> more) {
    states.insert(more.begin(), more.end());
    return states;
}

// The tree is published only where the desktop's accessibility bus is up.
class AccessibleTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
            << "run under tests/integration/on_accessibility_bus.sh, as CTest does";
    }
};

TEST_F(AccessibleTree, ButtonsFollowTheFocusTheDefaultLookEnablingAndText) {
    const States dialog{"active", "enabled", "sensitive", "showing", "visible"};
    std::vector<std::vector<Seen>> seen;
    Script script;
    script.steps = {
        [&](HWND) { seen.push_back(Tree("Three buttons")); },
        [&](HWND hDlg) { // Tab
            SendMessageW(hDlg, WM_NEXTDLGCTL, 0, 0);
            seen.push_back(Tree("Three buttons"));
        },
        [&](HWND hDlg) {
            EnableWindow(GetDlgItem(hDlg, IDC_TEST_THIRD), FALSE);
            SendMessageW(GetDlgItem(hDlg, IDOK), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"&Retry && go"));
            seen.push_back(Tree("Three buttons"));
        },
        [&](HWND) { Press("Three buttons", 1); }, // Cancel: the dialog ends with its id
    };
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_THREE), nullptr,
                              ScriptProc, reinterpret_cast<LPARAM>(&script)),
              IDCANCEL);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<Seen>{{"dialog", "Three buttons", dialog},
                                          {"push button", "OK", With(kShownButton, {"focused", "default"})},
                                          {"push button", "Cancel", kShownButton},
                                          {"push button", "Another", kShownButton}}));
    EXPECT_EQ(seen[1],
              (std::vector<Seen>{{"dialog", "Three buttons", dialog},
                                 {"push button", "OK", kShownButton},
                                 {"push button", "Cancel", With(kShownButton, {"focused", "default"})},
                                 {"push button", "Another", kShownButton}}));
    EXPECT_EQ(seen[2],
              (std::vector<Seen>{{"dialog", "Three buttons", dialog},
                                 {"push button", "Retry & go", kShownButton},
                                 {"push button", "Cancel", With(kShownButton, {"focused", "default"})},
                                 {"push button", "Another", {"focusable", "showing", "visible"}}}));
    EXPECT_EQ(script.commands, std::vector<int>{IDCANCEL});
    EXPECT_TRUE(Tree("Three buttons").empty()) << "the dialog stayed in the tree after it ended";
}

// The dialog's name is read from it for the tree once its controls are made; the procedure may
// destroy the dialog as it answers.
INT_PTR CALLBACK DestroysItselfWhenItsTextIsRead(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_GETTEXT) {
        DestroyWindow(hDlg);
        return TRUE;
    }
    if (msg == WM_INITDIALOG)
        EndDialog(hDlg, 0); // it survived
    return FALSE;
}

TEST_F(AccessibleTree, ADialogDestroyedAsItsNameIsReadFailsToRunAndLeavesNothingInTheTree) {
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_THREE), nullptr,
                              DestroysItselfWhenItsTextIsRead, 0),
              -1);
    EXPECT_TRUE(Tree("Three buttons").empty());
}

TEST_F(AccessibleTree, MessageBoxIsAnAlertWithItsTextAndButtons) {
    PlainWindow owner;
    std::vector<Seen> seen;
    owner.onApp = [&] {
        seen = Tree("Supper");
        Press("Supper", 2); // No
    };
    PostMessageW(owner.hwnd, WM_APP, 0, 0);
    EXPECT_EQ(MessageBoxW(owner.hwnd, L"Fish & chips?", L"Supper", MB_YESNO), IDNO);
    const States shown{"enabled", "sensitive", "showing", "visible"};
    EXPECT_EQ(seen, (std::vector<Seen>{{"alert", "Supper", With(shown, {"active", "modal"})},
                                       {"label", "Fish & chips?", shown},
                                       {"push button", "Yes", With(kShownButton, {"focused", "default"})},
                                       {"push button", "No", kShownButton}}));

    // Without a caption the alert is named by its text.
    owner.onApp = [&] {
        seen = Tree("Nothing to show.");
        Press("Nothing to show.", 1);
    };
    PostMessageW(owner.hwnd, WM_APP, 0, 0);
    EXPECT_EQ(MessageBoxW(owner.hwnd, L"Nothing to show.", L"", MB_OK), IDOK);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].role, "alert");
}

} // namespace
