/*
 * Builds the menu bar, the table's context menu and the shortcut table from shared Item records,
 * so that both menus show the same captions and shortcut hints. Append turns each Item into a menu
 * line and drops power-off-only items unless the option is on. The accelerator table is a separate
 * list, and only it binds keys.
 */
#include "win/MainMenu.h"

#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

#include "win/CommandIds.h"

namespace win::main_menu {

namespace {

// One menu line: a command with its caption and the shortcut shown right of it, or a separator.
struct Item {
    WORD command;
    const wchar_t* caption;
    const wchar_t* shortcut = nullptr;
    // Shown only with the power-off option.
    bool powerOffOnly = false;
};

// Append takes a null caption as a separator; its command is not used.
constexpr Item kSeparator{0, nullptr};

void Append(HMENU menu, std::span<const Item> items, bool powerOff) {
    for (const Item& item : items) {
        if (item.caption == nullptr) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (powerOff || !item.powerOffOnly) {
            // After a tab, the shortcut text is shown right-aligned in the menu. It is only a
            // caption and does not bind the key.
            std::wstring text = item.caption;
            if (item.shortcut != nullptr) {
                text += L'\t';
                text += item.shortcut;
            }
            AppendMenuW(menu, MF_STRING, item.command, text.c_str());
        }
    }
}

// Lets callers pass a brace list of items inline. The list lives until the full expression ends,
// which covers the call.
void Append(HMENU menu, std::initializer_list<Item> items, bool powerOff) {
    Append(menu, std::span<const Item>(items.begin(), items.size()), powerOff);
}

HMENU AddSubmenu(HMENU bar, const wchar_t* caption) {
    HMENU menu = CreatePopupMenu();
    // MF_POPUP takes the submenu handle in place of a command id. Destroying the bar also destroys
    // the submenus attached to it.
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), caption);
    return menu;
}

// Items used by both the menu bar and the context menu are kept as named constants, so the two
// menus stay alike.
const Item kRescanItem{command::kRescan, L"&Rescan", L"F5"};
const Item kOperationItems[] = {
    {command::kConfigure, L"&Configure", L"F2"},
    {command::kConnect, L"&Connect", L"F3"},
    {command::kReboot, L"&Reboot"},
    {command::kFactoryDefaults, L"&Factory Defaults", nullptr, true},
    {command::kPowerOff, L"&Power Off", nullptr, true},
};
const Item kCopyIpItem{command::kCopyIp, L"Copy &IP Address", L"Ctrl+Shift+C"};
const Item kCopyMacItem{command::kCopyMac, L"Copy &MAC Address", L"Ctrl+Shift+M"};

}  // namespace

MenuBar MakeMenuBar(bool powerOff) {
    MenuBar menus;
    menus.bar = CreateMenu();
    HMENU actions = AddSubmenu(menus.bar, L"Actions");
    Append(actions, {kRescanItem}, powerOff);
    // Created empty and handed back in MenuBar, so its owner can fill it each time it opens.
    menus.interfaces = CreatePopupMenu();
    AppendMenuW(actions, MF_POPUP, reinterpret_cast<UINT_PTR>(menus.interfaces), L"&Interfaces");
    Append(actions, {kSeparator}, powerOff);
    Append(actions, kOperationItems, powerOff);
    Append(actions,
           {kSeparator,
            {command::kExport, L"E&xport...", L"Ctrl+E"},
            {command::kExit, L"&Exit", L"F10"}},
           powerOff);
    HMENU edit = AddSubmenu(menus.bar, L"Edit");
    Append(edit,
           {{command::kCopy, L"&Copy", L"Ctrl+C"},
            kCopyIpItem,
            kCopyMacItem,
            kSeparator,
            {command::kFind, L"&Find...", L"Ctrl+F"}},
           powerOff);
    HMENU help = AddSubmenu(menus.bar, L"Help");
    Append(help, {{command::kAbout, L"&About"}}, powerOff);
    return menus;
}

HMENU MakeListMenu(bool powerOff) {
    HMENU menu = CreatePopupMenu();
    // The context menu repeats Rescan, the operations and the two copy items, but has no Export,
    // Exit, Copy or Find.
    Append(menu, {kRescanItem}, powerOff);
    Append(menu, kOperationItems, powerOff);
    Append(menu, {kSeparator, kCopyIpItem, kCopyMacItem}, powerOff);
    return menu;
}

HACCEL MakeAccelerators() {
    // Reboot, Factory Defaults and Power Off have no key here, matching their menu lines, which
    // show no shortcut.
    ACCEL keys[] = {
        {FVIRTKEY, VK_F5, command::kRescan},
        {FVIRTKEY, VK_F2, command::kConfigure},
        {FVIRTKEY, VK_F3, command::kConnect},
        {FVIRTKEY, VK_F10, command::kExit},
        {FVIRTKEY | FCONTROL, 'F', command::kFind},
        {FVIRTKEY | FCONTROL, 'C', command::kCopy},
        {FVIRTKEY | FCONTROL | FSHIFT, 'C', command::kCopyIp},
        {FVIRTKEY | FCONTROL | FSHIFT, 'M', command::kCopyMac},
        {FVIRTKEY | FCONTROL, 'E', command::kExport},
    };
    // The caller owns the returned table and frees it with DestroyAcceleratorTable.
    return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

}  // namespace win::main_menu
