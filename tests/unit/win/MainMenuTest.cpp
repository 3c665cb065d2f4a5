/*
 * Checks the menus and the accelerator table built by win::main_menu. Lines flattens a menu into
 * text lines, marking separators, submenus and greyed items, so whole menus can be compared as
 * vectors. The tests cover the extra commands that the power-off option adds to both the menu bar
 * and the list's context menu. They also check greying through win::CommandStates::ApplyTo, and
 * that each shortcut shown after a tab has a matching accelerator for that line's command, with no
 * accelerator left unshown.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "win/CommandIds.h"
#include "win/CommandStates.h"
#include "win/MainMenu.h"

namespace {

// A menu's lines as "caption\tshortcut", "-" for a separator, "caption >" for a submenu and a
// trailing " (grey)" for a disabled line.
std::vector<std::wstring> Lines(HMENU menu) {
    std::vector<std::wstring> lines;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
        // A separator's text is ignored and it shows as "-"; the check below keeps the grey mark
        // off separators.
        std::wstring line = (item.fType & MFT_SEPARATOR) != 0 ? L"-" : text;
        if (item.hSubMenu != nullptr) {
            line += L" >";
        }
        if ((item.fType & MFT_SEPARATOR) == 0 && (item.fState & MFS_GRAYED) != 0) {
            line += L" (grey)";
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::wstring> Submenu(HMENU bar, int position) {
    return Lines(GetSubMenu(bar, position));
}

TEST(MainMenuTest, ThePowerOffOptionAddsPowerOffAndFactoryDefaultsToBothMenus) {
    for (const bool powerOff : {false, true}) {
        SCOPED_TRACE(powerOff);
        std::vector<std::wstring> operations = {L"&Configure\tF2", L"&Connect\tF3", L"&Reboot"};
        if (powerOff) {
            // With power off, two commands follow Reboot, and they sit in the same place in both
            // menus.
            operations.insert(operations.end(), {L"&Factory Defaults", L"&Power Off"});
        }
        std::vector<std::wstring> actions = {L"&Rescan\tF5", L"&Interfaces >", L"-"};
        actions.insert(actions.end(), operations.begin(), operations.end());
        actions.insert(actions.end(), {L"-", L"E&xport...\tCtrl+E", L"&Exit\tF10"});

        const win::main_menu::MenuBar menus = win::main_menu::MakeMenuBar(powerOff);
        EXPECT_EQ(Lines(menus.bar),
                  (std::vector<std::wstring>{L"Actions >", L"Edit >", L"Help >"}));
        EXPECT_EQ(Submenu(menus.bar, 0), actions);
        // The submenu at position 1 of Actions must be the same handle that MakeMenuBar returns as
        // menus.interfaces.
        EXPECT_EQ(GetSubMenu(GetSubMenu(menus.bar, 0), 1), menus.interfaces);
        EXPECT_EQ(Submenu(menus.bar, 1),
                  (std::vector<std::wstring>{L"&Copy\tCtrl+C", L"Copy &IP Address\tCtrl+Shift+C",
                                             L"Copy &MAC Address\tCtrl+Shift+M", L"-",
                                             L"&Find...\tCtrl+F"}));
        EXPECT_EQ(Submenu(menus.bar, 2), std::vector<std::wstring>{L"&About"});
        // DestroyMenu on the bar also destroys its submenus, so one call frees the whole tree.
        DestroyMenu(menus.bar);

        std::vector<std::wstring> context = {L"&Rescan\tF5"};
        context.insert(context.end(), operations.begin(), operations.end());
        context.insert(context.end(), {L"-", L"Copy &IP Address\tCtrl+Shift+C",
                                       L"Copy &MAC Address\tCtrl+Shift+M"});
        HMENU list = win::main_menu::MakeListMenu(powerOff);
        EXPECT_EQ(Lines(list), context);
        DestroyMenu(list);
    }
}

TEST(MainMenuTest, DisabledCommandsAreGreyInSubmenusAndEnabledOnesAreNot) {
    const win::main_menu::MenuBar menus = win::main_menu::MakeMenuBar(true);
    win::CommandStates states;
    states.SetEnabled({win::command::kConfigure, win::command::kReboot, win::command::kCopy},
                      false);
    // Reboot is disabled and then enabled again; the later call wins, while Configure and Copy
    // stay disabled.
    states.SetEnabled({win::command::kReboot}, true);
    states.ApplyTo(menus.bar);
    // Index 3 of Actions is Configure, after Rescan, Interfaces and the separator, and index 5 is
    // Reboot.
    EXPECT_EQ(Submenu(menus.bar, 0)[3], L"&Configure\tF2 (grey)");
    EXPECT_EQ(Submenu(menus.bar, 0)[5], L"&Reboot");
    EXPECT_EQ(Submenu(menus.bar, 1)[0], L"&Copy\tCtrl+C (grey)");
    EXPECT_FALSE(states.IsEnabled(win::command::kConfigure));
    // A command that was never passed to SetEnabled reads as enabled.
    EXPECT_TRUE(states.IsEnabled(win::command::kExit));
    DestroyMenu(menus.bar);
}

// The key a menu line shows after its tab, as an accelerator's flags and key.
std::pair<BYTE, WORD> ShownKey(std::wstring shown) {
    // FVIRTKEY is always set, because the keys compared are virtual-key codes.
    BYTE modifiers = FVIRTKEY;
    for (const auto& [prefix, flag] : {std::pair{L"Ctrl+", FCONTROL}, {L"Shift+", FSHIFT}}) {
        if (shown.starts_with(prefix)) {
            modifiers = static_cast<BYTE>(modifiers | flag);
            shown.erase(0, std::wcslen(prefix));
        }
    }
    // A single character is its own key code, so "C" gives 'C'. An F-key maps by its number: "F5"
    // gives VK_F1 - 1 + 5, which is VK_F5.
    const WORD key = shown.size() == 1 ? static_cast<WORD>(shown[0])
                                       : static_cast<WORD>(VK_F1 - 1 + std::stoi(shown.substr(1)));
    return {modifiers, key};
}

TEST(MainMenuTest, EveryShortcutShownInTheMenusRunsItsCommand) {
    HACCEL accelerators = win::main_menu::MakeAccelerators();
    std::vector<ACCEL> keys(
        static_cast<std::size_t>(CopyAcceleratorTableW(accelerators, nullptr, 0)));
    CopyAcceleratorTableW(accelerators, keys.data(), static_cast<int>(keys.size()));
    DestroyAcceleratorTable(accelerators);

    const win::main_menu::MenuBar menus = win::main_menu::MakeMenuBar(true);
    std::size_t shown = 0;
    for (int menu = 0; menu < GetMenuItemCount(menus.bar); ++menu) {
        HMENU submenu = GetSubMenu(menus.bar, menu);
        const std::vector<std::wstring> lines = Lines(submenu);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const std::size_t tab = lines[line].find(L'\t');
            if (tab == std::wstring::npos) {
                continue;
            }
            SCOPED_TRACE(lines[line]);
            ++shown;
            const auto [modifiers, key] = ShownKey(lines[line].substr(tab + 1));
            // A line's index equals its menu position, because Lines keeps every item, separators
            // included.
            const UINT command = GetMenuItemID(submenu, static_cast<int>(line));
            EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const ACCEL& accel) {
                // FNOINVERT is masked off, so whether the table sets it does not affect the match.
                return (accel.fVirt & ~FNOINVERT) == modifiers && accel.key == key &&
                       accel.cmd == command;
            }));
        }
    }
    DestroyMenu(menus.bar);
    // The any_of check only shows that each shown shortcut exists. Matching the counts also
    // catches an accelerator that no menu line shows.
    EXPECT_EQ(shown, keys.size()) << "a shortcut that no menu shows";
}

}  // namespace
