#include "app/ApplianceTableProxy.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/ApplianceModel.h"
#include "platform/Latin1.h"

namespace {

// Case folding of every Latin-1 byte, as QString's case-insensitive search folds it.
const std::array<char16_t, 256>& FoldedBytes() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folded{};
        for (int byte = 0; byte < 256; ++byte) {
            folded[static_cast<std::size_t>(byte)] = QChar(byte).toCaseFolded().unicode();
        }
        return folded;
    }();
    return table;
}

bool ContainsFolded(std::string_view cell, const std::u16string& needle) {
    const auto& folded = FoldedBytes();
    return std::search(cell.begin(), cell.end(), needle.begin(), needle.end(),
                       [&folded](char byte, char16_t wanted) {
                           return folded[static_cast<unsigned char>(byte)] == wanted;
                       }) != cell.end();
}

// A dotted IPv4 address's value; none for any other text.
std::optional<std::uint32_t> AddressValue(std::string_view text) {
    std::uint32_t value = 0;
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
    return at == end ? std::optional<std::uint32_t>(value) : std::nullopt;
}

std::optional<std::uint64_t> NumberValue(std::string_view text) {
    std::uint64_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || next != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Numbers first, in their order; texts that are not numbers after them, in the locale's order.
template <class Parse>
bool NumericLess(std::string_view left, std::string_view right, Parse parse) {
    const auto a = parse(left);
    const auto b = parse(right);
    if (a && b) {
        return *a < *b;
    }
    if (a || b) {
        return a.has_value();
    }
    return QString::localeAwareCompare(platform::FromBytes(left), platform::FromBytes(right)) < 0;
}

}  // namespace

ApplianceTableProxy::ApplianceTableProxy(ApplianceModel& appliances, QObject* parent)
    : QSortFilterProxyModel(parent), appliances_(appliances) {
    setSourceModel(&appliances);
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

void ApplianceTableProxy::SetFilterText(const QString& text) {
    std::u16string needle;
    needle.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        needle.push_back(c.toCaseFolded().unicode());
    }
    if (needle == needle_) {
        return;
    }
    needle_ = std::move(needle);
    invalidateRowsFilter();
}

int ApplianceTableProxy::ModelRow(int row) const {
    return mapToSource(index(row, 0)).row();
}

bool ApplianceTableProxy::filterAcceptsRow(int sourceRow,
                                           const QModelIndex& /*sourceParent*/) const {
    if (needle_.empty()) {
        return true;
    }
    const ApplianceModel::Row& row = appliances_.RowAt(sourceRow);
    return std::any_of(row.begin(), row.end(),
                       [this](const std::string& cell) { return ContainsFolded(cell, needle_); });
}

bool ApplianceTableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto column = static_cast<std::size_t>(left.column());
    const std::string& a = appliances_.RowAt(left.row())[column];
    const std::string& b = appliances_.RowAt(right.row())[column];
    switch (column) {
        case ApplianceModel::ConfigIP:
        case ApplianceModel::ConfigMask:
        case ApplianceModel::Gateway:
            return NumericLess(a, b, AddressValue);
        case ApplianceModel::ConfigPort:
            return NumericLess(a, b, NumberValue);
        default:
            return QString::localeAwareCompare(platform::FromBytes(a), platform::FromBytes(b)) < 0;
    }
}

QVariant ApplianceTableProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::InitialSortOrderRole) {
        return static_cast<int>(Qt::AscendingOrder);
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}
