#pragma once

#include <windows.h>

#include <string>

#include "core/Settings.h"

namespace win {

// The core's settings in the registry under HKEY_CURRENT_USER\Software\ORGANIZATION\APPLICATION
// (the organization alone when there is no application name): a key "Group/Name" is the value
// Name of the subkey Group; a text is a REG_SZ, a list of texts a REG_MULTI_SZ. Each call opens
// the key afresh, so that every instance sees the others' changes.
class RegistrySettings : public core::Settings {
public:
    explicit RegistrySettings(const std::string& organization, const std::string& application = {});

    std::vector<std::string> TextList(std::string_view key) const override;
    void SetTextList(std::string_view key, const std::vector<std::string>& values) override;
    std::string Text(std::string_view key) const override;
    void SetText(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;

private:
    // The subkey under HKEY_CURRENT_USER and the value's name that `key` names.
    struct Place {
        std::wstring subkey;
        std::wstring value;
    };
    Place PlaceOf(std::string_view key) const;
    std::wstring Read(std::string_view key, DWORD type) const;
    void Write(std::string_view key, DWORD type, const std::wstring& data);

    std::wstring root_;
};

}  // namespace win
