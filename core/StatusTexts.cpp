/*
 * Builds the status-bar texts from row counts and from the cards a discovery tried.
 */
#include "core/StatusTexts.h"

namespace core::status_texts {

std::string CountText(int shown, int total, bool filtering) {
    if (filtering) {
        return std::to_string(shown) + " of " + std::to_string(total) + " shown";
    }
    // Without a filter, shown is ignored: a total of 1 gives "1 appliance" and 0 gives "0
    // appliances".
    return total == 1 ? "1 appliance" : std::to_string(total) + " appliances";
}

std::string NoAnswerText(const DiscoveryCards& tried) {
    // Checked before emptiness, so when every card is excluded that is reported instead of "can
    // broadcast".
    if (tried.allExcluded) {
        return "No appliance answered: every network interface is excluded";
    }
    if (tried.chosen.empty()) {
        return "No network interface can broadcast";
    }
    std::string text = "No appliance answered on ";
    for (std::size_t i = 0; i < tried.chosen.size(); ++i) {
        // Card names are joined by ", ", e.g. cards a and b give "No appliance answered on a, b".
        text.append(i == 0 ? "" : ", ").append(tried.chosen[i].name);
    }
    return text;
}

}  // namespace core::status_texts
