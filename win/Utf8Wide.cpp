/*
 * Converts between UTF-8 and the system's UTF-16 text. Each direction calls the code-page API
 * twice: once to measure and once to fill a string of exactly that size.
 */
#include "win/Utf8Wide.h"

#include <windows.h>

namespace win {

std::wstring WideFromUtf8(std::string_view utf8) {
    // The length is passed explicitly, so embedded nulls are kept and no terminator is counted.
    // When the call fails, including on empty input, the count is 0 and the result is empty.
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    return utf8;
}

}  // namespace win
