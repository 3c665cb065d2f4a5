/*
 * Keeps lists and texts in two separate maps, so one key can hold a value of each kind. Reading an
 * absent key yields an empty list or an empty string.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Settings.h"

// Settings in memory; `lists` and `texts` show what was stored under which key.
class FakeSettings : public core::Settings {
public:
    std::vector<std::string> TextList(std::string_view key) const override {
        const auto found = lists.find(std::string(key));
        return found != lists.end() ? found->second : std::vector<std::string>{};
    }
    void SetTextList(std::string_view key, const std::vector<std::string>& values) override {
        // Replaces the whole list. Storing an empty list keeps the key present in lists, whereas
        // Remove erases it from both maps.
        lists[std::string(key)] = values;
    }
    std::string Text(std::string_view key) const override {
        const auto found = texts.find(std::string(key));
        return found != texts.end() ? found->second : std::string{};
    }
    void SetText(std::string_view key, std::string_view value) override {
        texts[std::string(key)] = std::string(value);
    }
    void Remove(std::string_view key) override {
        lists.erase(std::string(key));
        texts.erase(std::string(key));
    }

    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, std::string> texts;
};
