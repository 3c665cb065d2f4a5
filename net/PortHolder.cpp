/*
 * Finds which process holds a local UDP port and words the message that reports it. On Linux the
 * port is first looked up in the kernel's /proc/net socket tables to get its socket inode. Then
 * each numeric /proc entry's open descriptors are searched for the link naming that inode, and the
 * first process that has it is named from its comm file. On other systems the lookup gives no
 * value. The message escapes the name's bytes, so a process name cannot act on a terminal.
 */
#include "net/PortHolder.h"

#include <cstdio>

#ifdef __linux__
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#endif

namespace net {

namespace {

// Space through tilde pass as they are; a byte such as 0x0a becomes the four characters \x0a. The
// backslash is escaped too, so any \xHH in the output can only come from escaping.
std::string Printable(const std::string& untrusted) {
    std::string out;
    for (const char c : untrusted) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            // Four characters plus the terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

#ifdef __linux__

// The inode of a socket bound to local port `port` in one of /proc/net's tables; 0 for none.
// A line: "sl local_address:PORT rem_address:port st queues tr:when retrnsmt uid timeout inode".
unsigned long SocketInode(const char* table, std::uint16_t port) {
    std::ifstream lines(table);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        // A line that does not yield all ten fields is skipped.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
              timeout >> inode)) {
            continue;
        }
        // The port follows the last colon, in hexadecimal: "00000000:6ADE" gives 0x6ADE, which is
        // 27358.
        const std::size_t colon = local.rfind(':');
        // Inode 0 would read as "none" to the caller, so such a line is passed over.
        if (colon == std::string::npos || inode == 0) {
            continue;
        }
        try {
            // stoul throws on text that is not hexadecimal; the catch drops only that line.
            if (std::stoul(local.substr(colon + 1), nullptr, 16) == port) {
                return inode;
            }
        } catch (const std::exception&) {
        }
    }
    return 0;
}

bool HoldsSocket(const std::filesystem::path& process, const std::string& link) {
    std::error_code error;
    // An fd directory that cannot be opened or stepped through ends the search for this process
    // with false. An unreadable link gives an empty path and simply does not match.
    for (std::filesystem::directory_iterator fd(process / "fd", error), end; !error && fd != end;
         fd.increment(error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(fd->path(), unreadable).native() == link) {
            return true;
        }
    }
    return false;
}

std::optional<PortHolder> OwnerOf(unsigned long inode) {
    // Socket descriptors read back as links of this form.
    const std::string link = "socket:[" + std::to_string(inode) + "]";
    std::error_code error;
    // Processes come and go while we look: a vanished one is skipped.
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string pid = entry->path().filename().native();
        // Only the all-digit entries under /proc are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos ||
            !HoldsSocket(entry->path(), link)) {
            continue;
        }
        std::ifstream comm(entry->path() / "comm");
        std::string name;
        std::getline(comm, name);
        // The first process found wins, even when several share the socket.
        return PortHolder{std::stol(pid), name};
    }
    return std::nullopt;
}

#endif

}  // namespace

std::optional<PortHolder> FindUdpPortHolder([[maybe_unused]] std::uint16_t port) {
#ifdef __linux__
    // The IPv4 table is searched first. The first table holding the port decides: if its owner
    // cannot be seen, the other table is not tried.
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        if (const unsigned long inode = SocketInode(table, port)) {
            return OwnerOf(inode);
        }
    }
#endif
    return std::nullopt;
}

std::string PortHeldMessage(std::uint16_t port, const std::optional<PortHolder>& holder) {
    const std::string who =
        holder ? Printable(holder->name) + " (pid " + std::to_string(holder->pid) + ")"
               : "another program";
    return "Port " + std::to_string(port) + " is held by " + who + ": replies cannot be received";
}

}  // namespace net
