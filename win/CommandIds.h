#pragma once

#include <windows.h>

// The commands of the menus, the toolbar and the accelerators: WM_COMMAND ids.
namespace win::command {

constexpr WORD kRescan = 101;
constexpr WORD kConfigure = 102;
constexpr WORD kConnect = 103;
constexpr WORD kReboot = 104;
constexpr WORD kPowerOff = 105;
constexpr WORD kFactoryDefaults = 106;
constexpr WORD kAbout = 107;
constexpr WORD kExit = 108;
constexpr WORD kFind = 109;
constexpr WORD kCopy = 110;
constexpr WORD kCopyIp = 111;
constexpr WORD kCopyMac = 112;
constexpr WORD kExport = 113;
// The Interfaces submenu's entries: the first id and room for one per card.
constexpr WORD kInterfacesFirst = 200;
constexpr WORD kInterfacesLast = 299;

}  // namespace win::command
