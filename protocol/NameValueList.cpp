/*
 * Keeps name=value lines in a vector and zeroes each line's bytes with base::Wipe before the
 * storage holding them is released or reused. Growth and removal both go through Reallocate, which
 * copies the kept lines into fresh storage and wipes the old ones. Assignment, Clear and the
 * destructor wipe the lines before discarding them.
 */
#include "protocol/NameValueList.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/AsciiText.h"
#include "base/SecretText.h"

namespace protocol {

namespace {

void WipeAll(std::vector<std::string>& lines) {
    for (std::string& line : lines) {
        base::Wipe(line);
    }
}

// Only the text before the first '=' is compared. A line without '=' therefore never matches, and
// a value containing '=' stays whole.
bool HasName(std::string_view line, std::string_view name) {
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos &&
           base::EqualIgnoringCase(line.substr(0, equals), name);
}

}  // namespace

NameValueList& NameValueList::operator=(const NameValueList& other) {
    if (this != &other) {
        // The copy is moved in, and the move assignment wipes the current lines before taking over
        // the copy's.
        NameValueList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

NameValueList& NameValueList::operator=(NameValueList&& other) noexcept {
    if (this != &other) {
        Clear();
        // After Clear, other receives an empty vector, so its destructor has nothing left to wipe.
        lines_.swap(other.lines_);
    }
    return *this;
}

NameValueList::~NameValueList() {
    WipeAll(lines_);
}

void NameValueList::Clear() {
    WipeAll(lines_);
    lines_.clear();
}

void NameValueList::setText(std::string_view text) {
    Clear();
    std::size_t start = 0;
    while (start < text.size()) {
        // A lone CR, a lone LF or a CR LF each ends one line. For example, "a\r\n\nb" yields "a",
        // "", "b". A trailing line break adds no empty line.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        Append(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r') {
            ++start;
        }
        if (start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

std::string NameValueList::value(std::string_view name) const {
    const std::size_t index = Find(name);
    if (index == lines_.size()) {
        return {};
    }
    const std::string& line = lines_[index];
    // Find only returns lines that contain '=', so this find always succeeds.
    return line.substr(line.find('=') + 1);
}

void NameValueList::setValue(std::string_view name, std::string_view value) {
    const std::size_t index = Find(name);
    // An empty value removes the line by rebuilding the storage without it. For an absent name, an
    // empty value changes nothing.
    if (value.empty()) {
        if (index != lines_.size()) {
            Reallocate(lines_.capacity(), index);
        }
        return;
    }
    std::string line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name).append("=").append(value);
    if (index == lines_.size()) {
        Append(line);
    } else {
        // The old bytes are zeroed first, because the assignment may reuse or release that buffer.
        base::Wipe(lines_[index]);
        lines_[index] = line;
    }
    // The temporary also held the value, so it is wiped too.
    base::Wipe(line);
}

std::size_t NameValueList::Find(std::string_view name) const {
    const auto found = std::find_if(lines_.begin(), lines_.end(), [name](const std::string& line) {
        return HasName(line, name);
    });
    return static_cast<std::size_t>(found - lines_.begin());
}

void NameValueList::Append(std::string_view line) {
    if (lines_.size() == lines_.capacity()) {
        // Capacity grows here, before emplace_back, so the vector never reallocates on its own.
        // The steps go 0, 8, 16, 32, and so on.
        Reallocate(std::max<std::size_t>(8, 2 * lines_.capacity()), lines_.size());
    }
    lines_.emplace_back(line);
}

// Growing or erasing in place would move short lines and leave copies of their bytes in storage
// that is then released unwiped; copying into fresh storage lets every old byte be zeroed.
void NameValueList::Reallocate(std::size_t capacity, std::size_t skip) {
    std::vector<std::string> fresh;
    fresh.reserve(capacity);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i != skip) {
            // Kept lines are copied, not moved, so the originals stay in place to be wiped next.
            fresh.push_back(lines_[i]);
        }
    }
    WipeAll(lines_);
    lines_.swap(fresh);
}

}  // namespace protocol
