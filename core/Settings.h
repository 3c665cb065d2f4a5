#pragma once

#include <string>
#include <string_view>
#include <vector>

// One place of the user's own settings, kept by the front-end where its platform keeps them.
// Texts are UTF-8.
namespace core {

class Settings {
public:
    virtual ~Settings() = default;
    // Empty when the key is not set.
    virtual std::vector<std::string> TextList(std::string_view key) const = 0;
    virtual void SetTextList(std::string_view key, const std::vector<std::string>& values) = 0;
    virtual std::string Text(std::string_view key) const = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;
    virtual void Remove(std::string_view key) = 0;
};

}  // namespace core
