#pragma once

#include <string>
#include <string_view>
#include <vector>

// An ordered list of "name=value" lines. Names are looked up without regard to letter case
// (ASCII), the first matching line wins, and an absent name reads as the empty text.
// Storing under a present name replaces that line's value in place, under a new name appends a
// line, and storing the empty text removes the line.
//
// Lines that are replaced or removed, and all lines when the list is destroyed or cleared, are
// overwritten with zero bytes before their memory is released, because the list also holds
// passwords.
namespace protocol {

class NameValueList {
public:
    NameValueList() = default;
    NameValueList(const NameValueList&) = default;
    NameValueList& operator=(const NameValueList& other);
    NameValueList(NameValueList&&) noexcept = default;
    NameValueList& operator=(NameValueList&& other) noexcept;
    ~NameValueList();

    // Replaces the content with one line per line of `text`; a line ends at CR, LF or CR LF.
    void setText(std::string_view text);

    std::string value(std::string_view name) const;
    void setValue(std::string_view name, std::string_view value);
    void Clear();

    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }

private:
    std::size_t Find(std::string_view name) const;  // size() when absent
    void Append(std::string_view line);
    void Reallocate(std::size_t capacity, std::size_t skip);

    std::vector<std::string> lines_;
};

}  // namespace protocol
