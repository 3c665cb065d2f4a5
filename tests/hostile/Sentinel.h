#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A password that exists in this process only where the program under test put it. The test
// keeps it masked and unmasks one byte at a time, so a search of the process's memory finds no
// copy of the test's own, and it is made at run time, so the executable holds none either.
class Sentinel {
public:
    Sentinel();

    std::size_t size() const { return masked_.size(); }
    char at(std::size_t index) const;
    // For the few calls that need the whole password; the caller wipes the copy.
    std::string plainCopy() const;

    // The name of an encoding in which the password occurs in `bytes`: Latin-1, UTF-8,
    // UTF-16LE, or the upper-case hexadecimal digits that the token computation starts from.
    std::optional<std::string> foundIn(std::string_view bytes) const;
    // Longest encoded form, so that chunked searches can overlap by it.
    std::size_t longestForm() const;

private:
    struct Form {
        const char* encoding;
        std::vector<unsigned char> masked;
    };
    void addForm(const char* encoding, std::vector<unsigned char> (*encode)(unsigned char));

    std::vector<unsigned char> masked_;
    std::vector<Form> forms_;
};
