/*
 * Checks ActivatePreviousInstance and win::InstanceMutex. Test windows of a private class record
 * each WM_SYSCOMMAND they receive in commandsTaken. This lets the test see that a matched window
 * gets SC_HOTKEY and then SC_RESTORE, each carrying its own handle as lParam, while an unmatched
 * one gets nothing. A title matches when it begins with the application title in any letter case;
 * a shorter title or one that only contains it does not.
 */
#include "win/SingleInstance.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/ApplicationTitle.h"

namespace {

// The system commands a window took, with their parameters.
std::vector<std::pair<WPARAM, LPARAM>> commandsTaken;

LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
        // The system uses the low four bits of a system command's wParam, so they are masked off
        // before the comparison.
        commandsTaken.emplace_back(wParam & 0xFFF0, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* title) {
    static constexpr char kClass[] = "SingleInstanceTestWindow";
    // The static initializer runs the lambda only on the first call, so the class is registered
    // once per process.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordCommands;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, kClass, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// One test, so that no other test process's windows are about while a title is looked for.
TEST(SingleInstanceTest, TheFirstWindowByTitleOrPrefixIsRestoredAndBroughtForward) {
    const struct {
        const char* name;
        const char* title;
        bool found;
    } cases[] = {
        {"ExactTitle", "Tolvarin Vantriel Discovery", true},
        {"TitleWithMoreAfterIt", "Tolvarin Vantriel Discovery - 3 appliances", true},
        {"OtherLetterCase", "tOLVARIN VANTRIEL discovery", true},
        {"TitleCutShort", "Tolvarin Vantriel Discover", false},
        {"TitleInsideAnother", "About Tolvarin Vantriel Discovery", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so only the commands sent to this case's window are compared.
        commandsTaken.clear();
        const HWND window = MakeWindow(c.title);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ActivatePreviousInstance(core::kApplicationTitle), c.found);
        const auto self = reinterpret_cast<LPARAM>(window);
        using Taken = std::vector<std::pair<WPARAM, LPARAM>>;
        const Taken expected = c.found ? Taken{{SC_HOTKEY, self}, {SC_RESTORE, self}} : Taken{};
        EXPECT_EQ(commandsTaken, expected);
        // Destroyed before the next case, so a matching window from an earlier case cannot be
        // found in its place.
        DestroyWindow(window);
    }
}

TEST(SingleInstanceTest, OnlyTheFirstMutexMarksTheFirstInstance) {
    // Both mutexes are in one process: the first marks the first instance and the second does not.
    const win::InstanceMutex first;
    const win::InstanceMutex second;
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(second.IsFirst());
}

}  // namespace
