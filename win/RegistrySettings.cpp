/*
 * Keeps the core's settings as registry values under the current user, converting UTF-8 keys and
 * texts to UTF-16 for the wide registry calls. PlaceOf splits each key into a subkey and a value
 * name, and Read and Write do the value calls. The public methods only convert between UTF-8 and
 * those wide units.
 */
#include "win/RegistrySettings.h"

#include <algorithm>

#include "win/Utf8Wide.h"

namespace win {

RegistrySettings::RegistrySettings(const std::string& organization, const std::string& application)
    : root_(L"Software\\" + WideFromUtf8(organization)) {
    if (!application.empty()) {
        root_ += L"\\" + WideFromUtf8(application);
    }
}

RegistrySettings::Place RegistrySettings::PlaceOf(std::string_view key) const {
    std::wstring path = WideFromUtf8(key);
    // Only the last slash separates the value name, and earlier slashes become subkey levels. For
    // example, "A/B/C" gives the subkey root\A\B and the value C, while a plain "C" is a value of
    // the root itself.
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) {
        return {root_, path};
    }
    std::wstring group = path.substr(0, slash);
    for (wchar_t& unit : group) {
        unit = unit == L'/' ? L'\\' : unit;
    }
    return {root_ + L"\\" + group, path.substr(slash + 1)};
}

// The value's units without the terminators the registry keeps; empty when it is not set or has
// another type.
std::wstring RegistrySettings::Read(std::string_view key, DWORD type) const {
    const Place place = PlaceOf(key);
    // These RRF_RT flags make RegGetValueW fail on a value of any other type, and Read turns that
    // failure into an empty result.
    const DWORD flags = type == REG_MULTI_SZ ? RRF_RT_REG_MULTI_SZ : RRF_RT_REG_SZ;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, place.subkey.c_str(), place.value.c_str(), flags, nullptr,
                     nullptr, &size) != ERROR_SUCCESS) {
        return {};
    }
    // The first call only reports the size, in bytes; the buffer is sized in units plus one. If
    // the value grows between the two calls, the second call fails and the result is empty.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, place.subkey.c_str(), place.value.c_str(), flags, nullptr,
                     data.data(), &size) != ERROR_SUCCESS) {
        return {};
    }
    // Trims the buffer to the bytes actually written, then drops every trailing terminator, so
    // both a list's double end and a text's single one go.
    data.resize(size / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0') {
        data.pop_back();
    }
    return data;
}

void RegistrySettings::Write(std::string_view key, DWORD type, const std::wstring& data) {
    const Place place = PlaceOf(key);
    HKEY handle = nullptr;
    // Creates any missing subkeys along the path, or opens them if they exist.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, place.subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &handle, nullptr) != ERROR_SUCCESS) {
        // A failure to open is silent: the setting is simply not stored.
        return;
    }
    RegSetValueExW(handle, place.value.c_str(), 0, type,
                   reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

std::vector<std::string> RegistrySettings::TextList(std::string_view key) const {
    const std::wstring data = Read(key, REG_MULTI_SZ);
    std::vector<std::string> values;
    // Splits at each terminator. Read removed the trailing ones, so the last text has none: find
    // returns npos, which min caps to the size. For example, the units "a\0b" give "a" and "b".
    for (std::size_t start = 0; start < data.size();) {
        const std::size_t end = std::min(data.find(L'\0', start), data.size());
        values.push_back(Utf8FromWide(std::wstring_view(data).substr(start, end - start)));
        start = end + 1;
    }
    return values;
}

// Each text ends in a terminator, the list in one more (Write adds the last). An empty text
// cannot be kept in the list: it would end the list there.
void RegistrySettings::SetTextList(std::string_view key, const std::vector<std::string>& values) {
    std::wstring data;
    for (const std::string& value : values) {
        if (!value.empty()) {
            data += WideFromUtf8(value);
            data += L'\0';
        }
    }
    Write(key, REG_MULTI_SZ, data);
}

std::string RegistrySettings::Text(std::string_view key) const {
    return Utf8FromWide(Read(key, REG_SZ));
}

void RegistrySettings::SetText(std::string_view key, std::string_view value) {
    Write(key, REG_SZ, WideFromUtf8(value));
}

void RegistrySettings::Remove(std::string_view key) {
    const Place place = PlaceOf(key);
    // Deletes the value only; the subkey stays, even when it is left empty.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, place.subkey.c_str(), place.value.c_str());
}

}  // namespace win
