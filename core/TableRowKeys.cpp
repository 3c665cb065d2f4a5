/*
 * Derives and caches, per row of the appliance list, the keys that the table's sort and filter
 * compare. A column's sort keys are built on its first use by Built, which runs AppendSortKeys
 * over every row. Each distinct cell text gets one collation key, shared through placeOfText, and
 * OrderValues ranks those keys on demand. Folded rows for the filter are built on the first
 * RowContains. Inserted and Changed redo only the given rows of caches already built, so they must
 * run after the list changes and before those rows are compared; Forget drops everything.
 */
#include "core/TableRowKeys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

#include "base/Latin1Fold.h"
#include "core/ApplianceList.h"

namespace core {
namespace {

// The byte classes of case-insensitive search: two Latin-1 bytes are in one class when Unicode's
// case folding folds them alike; a class is named by its smallest byte. Some byte values name no
// class: one of them separates the cells of a folded row, another stands in a folded filter text
// for a character that folds like no byte, so that neither can match across cells or at all.
struct FoldClasses {
    // Each byte's case fold as base::FoldLatin1 gives it; ClassOf searches this to map a folded
    // filter character back to a byte.
    std::array<char16_t, 256> folded{};
    // Each byte's class: the smallest byte with the same fold, so when 'A' and 'a' fold alike both
    // get class 'A'.
    std::array<char, 256> classOf{};
    char cellSeparator = 0;
    char matchesNoByte = 0;

    // Two passes: the first gives every byte its class and marks the bytes that name a class; the
    // second collects bytes naming none, and the first two of those become the separator and the
    // no-match byte. unused.at throws std::out_of_range if fewer than two exist.
    FoldClasses() {
        std::array<bool, 256> namesClass{};
        for (int byte = 0; byte < 256; ++byte) {
            folded[static_cast<std::size_t>(byte)] =
                base::FoldLatin1(static_cast<unsigned char>(byte));
            // The scan from 0 stops at or before `byte` itself, since its own fold matches, so
            // `first` is never above `byte`.
            int first = 0;
            while (folded[static_cast<std::size_t>(first)] !=
                   folded[static_cast<std::size_t>(byte)]) {
                ++first;
            }
            classOf[static_cast<std::size_t>(byte)] = static_cast<char>(first);
            namesClass[static_cast<std::size_t>(first)] = true;
        }
        std::vector<char> unused;
        for (int byte = 0; byte < 256; ++byte) {
            if (!namesClass[static_cast<std::size_t>(byte)]) {
                unused.push_back(static_cast<char>(byte));
            }
        }
        // A needle holds only class bytes and matchesNoByte, never cellSeparator, so it cannot
        // match across a cell boundary; matchesNoByte appears in no folded row, so a needle
        // holding it matches nothing.
        cellSeparator = unused.at(0);
        matchesNoByte = unused.at(1);
    }

    // Returns the class of the first byte with this fold, searching all 256 entries linearly; a
    // unit that no byte folds to gives matchesNoByte.
    char ClassOf(char16_t foldedChar) const {
        for (std::size_t byte = 0; byte < folded.size(); ++byte) {
            if (folded[byte] == foldedChar) {
                return classOf[byte];
            }
        }
        return matchesNoByte;
    }
};

// Built once on the first call; a function-local static is initialised thread-safely.
const FoldClasses& Classes() {
    static const FoldClasses classes;
    return classes;
}

// A dotted IPv4 address's value; none for any other text.
std::optional<std::uint64_t> AddressValue(std::string_view text) {
    std::uint64_t value = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && (at == end || *at++ != '.')) {
            return std::nullopt;
        }
        unsigned octet = 0;
        const auto [next, error] = std::from_chars(at, end, octet);
        if (error != std::errc() || next == at || next - at > 3 || octet > 255) {
            return std::nullopt;
        }
        value = value << 8 | octet;
        at = next;
    }
    return at == end ? std::optional<std::uint64_t>(value) : std::nullopt;
}

// A whole unsigned decimal; empty text, a sign, trailing text or a value past 64 bits gives none.
std::optional<std::uint64_t> NumberValue(std::string_view text) {
    std::uint64_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || next != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Only the address and port columns have numeric keys; a cell there that does not parse becomes an
// Empty or Text key in AppendSortKeys.
std::optional<std::uint64_t> NumericValue(int column, std::string_view text) {
    switch (column) {
        case ConfigIP:
        case ConfigMask:
        case Gateway:
            return AddressValue(text);
        case ConfigPort:
            return NumberValue(text);
        default:
            return std::nullopt;
    }
}

}  // namespace

// Kinds order first by their enum order, Number before Empty before Text; within Number by value,
// within Text by collation key; two Empty keys are equal.
bool TableRowKeys::SortColumn::Less(const SortKey& left, const SortKey& right) const {
    if (left.kind != right.kind) {
        return left.kind < right.kind;
    }
    switch (left.kind) {
        case SortKey::Kind::Number:
            return left.value < right.value;
        case SortKey::Kind::Text:
            return texts[left.value]->Compare(*texts[right.value]) < 0;
        case SortKey::Kind::Empty:
            break;
    }
    return false;
}

TableRowKeys::TableRowKeys(const ApplianceList& list, const Collator& collator)
    : list_(list), collator_(collator), sortColumns_(kColumnCount) {}

// Builds the whole column on the first call. With an empty list `last` is -1, so AppendSortKeys
// appends nothing and the column still counts as built.
TableRowKeys::SortColumn& TableRowKeys::Built(int column) const {
    SortColumn& sorted = sortColumns_[static_cast<std::size_t>(column)];
    if (!sorted.built) {
        sorted.keys.reserve(RoomFor(static_cast<std::size_t>(list_.Count())));
        AppendSortKeys(column, 0, list_.Count() - 1, sorted.keys);
        sorted.built = true;
    }
    return sorted;
}

bool TableRowKeys::RowLess(int column, int left, int right) const {
    // The list keeps its rows in the locale's order of their MACs: a row's place is its key.
    if (column == Mac) {
        return left < right;
    }
    const SortColumn& sorted = Built(column);
    return sorted.Less(sorted.keys[static_cast<std::size_t>(left)],
                       sorted.keys[static_cast<std::size_t>(right)]);
}

// For Mac every value is {0, row}, matching RowLess's row order. Otherwise each value packs the
// key's kind and either its number or its text's rank, so the defaulted <=> (kind, then value)
// orders rows exactly as Less does.
void TableRowKeys::OrderValues(int column, std::vector<OrderValue>& values) const {
    values.resize(static_cast<std::size_t>(list_.Count()));
    if (column == Mac) {
        for (std::size_t row = 0; row < values.size(); ++row) {
            values[row] = {0, row};
        }
        return;
    }
    SortColumn& sorted = Built(column);
    // The size check is the only staleness test: ranks are redone whenever new texts were added
    // since the last ranking; Forget clears both vectors.
    if (sorted.rankOfText.size() != sorted.texts.size()) {
        std::vector<std::uint64_t> byRank(sorted.texts.size());
        std::iota(byRank.begin(), byRank.end(), 0);
        std::sort(byRank.begin(), byRank.end(), [&sorted](std::uint64_t a, std::uint64_t b) {
            return sorted.texts[a]->Compare(*sorted.texts[b]) < 0;
        });
        // Texts the locale finds equal share a rank, as RowLess finds them equal.
        sorted.rankOfText.resize(byRank.size());
        // Example: sorted places whose keys compare as x = y < z get ranks 0, 0, 1.
        std::uint64_t rank = 0;
        for (std::size_t place = 0; place < byRank.size(); ++place) {
            if (place > 0 &&
                sorted.texts[byRank[place - 1]]->Compare(*sorted.texts[byRank[place]]) < 0) {
                ++rank;
            }
            sorted.rankOfText[byRank[place]] = rank;
        }
    }
    // The enum's underlying values keep Number (0) below Empty (1) below Text (2).
    std::transform(
        sorted.keys.begin(), sorted.keys.end(), values.begin(), [&sorted](const SortKey& key) {
            return OrderValue{
                static_cast<std::uint8_t>(key.kind),
                key.kind == SortKey::Kind::Text ? sorted.rankOfText[key.value] : key.value};
        });
}

// Each UTF-16 unit becomes exactly one byte, so the needle is as long as the text in units.
std::string TableRowKeys::FoldNeedle(std::u16string_view text) {
    std::string needle;
    needle.reserve(text.size());
    for (const char16_t c : text) {
        needle.push_back(Classes().ClassOf(c));
    }
    return needle;
}

// The first call folds every row of the list; later calls reuse them until Forget, with Inserted
// and Changed keeping them current. `row` must be below the list's count.
bool TableRowKeys::RowContains(int row, const std::string& needle) const {
    if (!foldedBuilt_) {
        foldedRows_.clear();
        foldedRows_.reserve(RoomFor(static_cast<std::size_t>(list_.Count())));
        for (int each = 0; each < list_.Count(); ++each) {
            foldedRows_.push_back(FoldedRow(each));
        }
        foldedBuilt_ = true;
    }
    // An empty needle matches every row, since find of an empty string returns 0.
    return foldedRows_[static_cast<std::size_t>(row)].find(needle) != std::string::npos;
}

// Appends keys for rows first..last in row order, into a vector the caller may splice. A numeric
// parse wins over emptiness; any other non-empty cell is a Text whose collation key is computed
// only the first time that exact byte string appears in the column, so texts differing only in
// case get separate places.
void TableRowKeys::AppendSortKeys(int column, int first, int last,
                                  std::vector<SortKey>& keys) const {
    SortColumn& sorted = sortColumns_[static_cast<std::size_t>(column)];
    for (int row = first; row <= last; ++row) {
        const std::string& cell = list_.RowAt(row)[static_cast<std::size_t>(column)];
        if (const std::optional<std::uint64_t> number = NumericValue(column, cell)) {
            keys.push_back({SortKey::Kind::Number, *number});
        } else if (cell.empty()) {
            keys.push_back({SortKey::Kind::Empty, 0});
        } else {
            // try_emplace offers texts.size() as the place; it only sticks for a new text, so
            // places run 0, 1, 2 in first-seen order and index `texts`.
            const auto [text, isNew] = sorted.placeOfText.try_emplace(cell, sorted.texts.size());
            if (isNew) {
                sorted.texts.push_back(collator_.KeyOf(cell));
            }
            keys.push_back({SortKey::Kind::Text, text->second});
        }
    }
}

// Each byte becomes its class and every cell, the last included, ends in cellSeparator: cells
// "Ab", "c" fold to class(A) class(b) sep class(c) sep. The reserve counts all cell bytes plus one
// separator per cell.
std::string TableRowKeys::FoldedRow(int row) const {
    const FoldClasses& classes = Classes();
    const ApplianceRow& cells = list_.RowAt(row);
    std::string folded;
    folded.reserve(std::accumulate(
        cells.begin(), cells.end(), cells.size(),
        [](std::size_t sum, const std::string& cell) { return sum + cell.size(); }));
    for (const std::string& cell : cells) {
        for (const char byte : cell) {
            folded.push_back(classes.classOf[static_cast<unsigned char>(byte)]);
        }
        folded.push_back(classes.cellSeparator);
    }
    return folded;
}

// Only caches already built are updated; unbuilt ones read the new rows when first built. The list
// must already hold rows first..last, since their keys are read from it and then spliced in at
// `first`, shifting every later row's key.
void TableRowKeys::Inserted(int first, int last) {
    for (std::size_t column = 0; column < sortColumns_.size(); ++column) {
        if (SortColumn& sorted = sortColumns_[column]; sorted.built) {
            std::vector<SortKey> keys;
            AppendSortKeys(static_cast<int>(column), first, last, keys);
            sorted.keys.insert(sorted.keys.begin() + first, keys.begin(), keys.end());
        }
    }
    if (foldedBuilt_) {
        std::vector<std::string> folded;
        for (int row = first; row <= last; ++row) {
            folded.push_back(FoldedRow(row));
        }
        foldedRows_.insert(foldedRows_.begin() + first, std::make_move_iterator(folded.begin()),
                           std::make_move_iterator(folded.end()));
    }
}

// Overwrites keys of rows first..last in place; texts no longer used by any cell stay in texts and
// placeOfText until Forget.
void TableRowKeys::Changed(int first, int last) {
    for (std::size_t column = 0; column < sortColumns_.size(); ++column) {
        if (SortColumn& sorted = sortColumns_[column]; sorted.built) {
            std::vector<SortKey> keys;
            AppendSortKeys(static_cast<int>(column), first, last, keys);
            std::copy(keys.begin(), keys.end(), sorted.keys.begin() + first);
        }
    }
    if (foldedBuilt_) {
        for (int row = first; row <= last; ++row) {
            foldedRows_[static_cast<std::size_t>(row)] = FoldedRow(row);
        }
    }
}

// Returns every column to unbuilt and empty, releasing collation keys and ranks, and releases the
// folded rows so the next RowContains rebuilds them.
void TableRowKeys::Forget() {
    for (SortColumn& sorted : sortColumns_) {
        sorted = {};
    }
    foldedBuilt_ = false;
    foldedRows_ = {};
}

}  // namespace core
