// Filter and sort of the appliance table at 50,000 rows, with no view: the cost of one keystroke
// in the filter field and of one header click, beside the model's own insert cost and floors
// from the same run. Prints "key value" lines for bench/run-all:
//   insert_us_per_row     50,000 new rows shown, per row (the model's insert cost)
//   insert_one_us         one new row into 50,000, filtered and sorted by IP address
//   filter_first_ms       the first keystroke ever, which also case-folds every row
//   filter_ms_max         then the slowest keystroke typing "rack1-e" (and clearing it)
//   filter_sorted_ms_max  the same, sorted by IP address
//   filter_floor_ms       the floor: one case-sensitive byte search over every cell
//   sort_ms_<column>      a header click: mac, port, ip, serverref; sort_ms_none back to MAC order
//                         (the first click on a column also derives its sort keys)
//   sort_again_ms_<column> the same clicks again, on the keys already derived
//   sort_floor_ms         the floor: a stable sort of 50,000 indices by a precomputed number
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "app/ApplianceModel.h"
#include "app/ApplianceTableProxy.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 50000;

double Millis(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

template <class Work>
double Timed(Work work) {
    const Clock::time_point start = Clock::now();
    work();
    return Millis(Clock::now() - start);
}

ApplianceModel::Row MakeRow(int i) {
    char mac[18];
    std::snprintf(mac, sizeof mac, "02-1A-%02X-%02X-%02X-%02X", i >> 24 & 0xFF, i >> 16 & 0xFF,
                  i >> 8 & 0xFF, i & 0xFF);
    // Addresses and ports in an order unlike the MACs'.
    const int scrambled = static_cast<int>((static_cast<unsigned>(i) * 2654435761U) % kRows);
    return {mac,
            std::to_string(1 + scrambled % 65535),
            "10." + std::to_string(scrambled >> 16 & 0xFF) + "." +
                std::to_string(scrambled >> 8 & 0xFF) + "." + std::to_string(scrambled & 0xFF),
            "255.255.255.0",
            "10.0.0.1",
            "Rack" + std::to_string(scrambled % 97) + "-East",
            i % 2 == 0 ? "Yes" : "No"};
}

// One keystroke: the filter text changes and the view asks for the new row count.
void Type(ApplianceTableProxy& table, const QString& text) {
    table.SetFilterText(text);
    static_cast<void>(table.rowCount());
}

// The slowest keystroke typing "rack1-e" and clearing it.
double TypeSlowest(ApplianceTableProxy& table) {
    double slowest = 0;
    const QString typed = QStringLiteral("rack1-e");
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        slowest = std::max(slowest, Timed([&] { Type(table, typed.left(length)); }));
    }
    return std::max(slowest, Timed([&] { Type(table, QString()); }));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<ApplianceModel::Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(MakeRow(i));
    }

    ApplianceModel appliances;
    ApplianceTableProxy table(appliances);
    const double insertMs = Timed([&] {
        for (const ApplianceModel::Row& row : rows) {
            appliances.AddOrRefresh(row);
        }
        appliances.FlushPendingRows();
    });
    std::printf("insert_us_per_row %.3f\n", insertMs * 1000 / kRows);

    std::printf("filter_first_ms %.3f\n", Timed([&] { Type(table, QStringLiteral("r")); }));
    std::printf("filter_ms_max %.3f\n", TypeSlowest(table));
    std::size_t found = 0;
    const std::string needle = "ack1-E";
    const double filterFloor = Timed([&] {
        for (const ApplianceModel::Row& row : rows) {
            found += std::any_of(row.begin(), row.end(), [&needle](const std::string& cell) {
                return cell.find(needle) != std::string::npos;
            });
        }
    });
    std::printf("filter_floor_ms %.3f\n", filterFloor);

    const std::pair<const char*, int> columns[] = {{"mac", ApplianceModel::Mac},
                                                   {"port", ApplianceModel::ConfigPort},
                                                   {"ip", ApplianceModel::ConfigIP},
                                                   {"serverref", ApplianceModel::ServerRef},
                                                   {"none", -1}};
    for (const char* round : {"sort_ms", "sort_again_ms"}) {
        for (const auto& [name, column] : columns) {
            std::printf("%s_%s %.3f\n", round, name,
                        Timed([&, column = column] { table.sort(column); }));
        }
    }
    std::vector<unsigned> keys(kRows);
    std::vector<int> order(kRows);
    std::transform(rows.begin(), rows.end(), keys.begin(), [](const ApplianceModel::Row& row) {
        return static_cast<unsigned>(std::stoul(row[ApplianceModel::ConfigPort]));
    });
    std::iota(order.begin(), order.end(), 0);
    std::printf("sort_floor_ms %.3f\n", Timed([&] {
                    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
                        return keys[static_cast<std::size_t>(a)] <
                               keys[static_cast<std::size_t>(b)];
                    });
                }));

    table.sort(ApplianceModel::ConfigIP);
    std::printf("filter_sorted_ms_max %.3f\n", TypeSlowest(table));
    Type(table, QStringLiteral("rack"));
    std::printf("insert_one_us %.3f\n", Timed([&] {
                                            appliances.AddOrRefresh(MakeRow(kRows));
                                            appliances.FlushPendingRows();
                                        }) * 1000);
    std::fprintf(stderr, "(%zu rows matched the floor's search)\n", found);
    return 0;
}
