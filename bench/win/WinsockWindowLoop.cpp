// The second floor for the Windows program's burst: a bare window fed by a receive thread, as the
// program is built, with nothing else. The thread receives on the program's port (blocking
// recvfrom, the receive buffer its listener asks for) and posts a copy of each datagram to the
// window, whose thread recognises and counts the discovery replies; the window is shown, per-
// monitor DPI aware like the program, and draws nothing but its background. "ready" is printed
// once bound and shown; it ends QUIET_MS after the last datagram (or after a minute with none)
// and prints the count and the time from the first reply to the last.
//
//     bench_winsock_window QUIET_MS
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/win/BenchSocket.h"
#include "bench/win/ReplyCount.h"

namespace {

constexpr UINT kDatagram = WM_APP + 1;  // lParam: a std::string the window frees
constexpr UINT kQuiet = WM_APP + 2;

ReplyCount replies;

LRESULT CALLBACK WindowMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kDatagram: {
            const std::unique_ptr<std::string> datagram(reinterpret_cast<std::string*>(lParam));
            replies.Take(*datagram);
            return 0;
        }
        case kQuiet:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Receive(SOCKET socket, HWND window, DWORD quietMs) {
    std::vector<char> buffer(65536);
    for (bool first = true;; first = false) {
        const int size =
            recvfrom(socket, buffer.data(), static_cast<int>(buffer.size()), 0, nullptr, nullptr);
        if (size == SOCKET_ERROR) {
            break;
        }
        if (first) {
            bench_socket::SetReceiveTimeout(socket, quietMs);
        }
        auto datagram =
            std::make_unique<std::string>(buffer.data(), static_cast<std::size_t>(size));
        if (PostMessageW(window, kDatagram, 0, reinterpret_cast<LPARAM>(datagram.get()))) {
            datagram.release();  // the message owns it now
        }
    }
    PostMessageW(window, kQuiet, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench_socket::Floor> floor =
        bench_socket::StartFloor(argc, argv, "bench_winsock_window");
    if (!floor) {
        return EXIT_FAILURE;
    }
    const SOCKET socket = floor->socket;
    const DWORD quietMs = floor->quietMs;
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowMessages;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"BenchWindow";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Bench window",
                                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 800, 500,
                                        nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "bench_winsock_window: no window: %lu\n", GetLastError());
        return EXIT_FAILURE;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    std::printf("ready\n");
    std::fflush(stdout);

    std::thread receiver(Receive, socket, window, quietMs);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    closesocket(socket);
    receiver.join();
    WSACleanup();
    replies.Print("winsock_window");
    return EXIT_SUCCESS;
}
