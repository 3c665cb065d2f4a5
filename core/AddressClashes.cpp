/*
 * Keeps the ascending numbers of the appliances that claim each address, and the address each
 * appliance claims, so that a new claim moves an appliance from one group to another. Claim, Leave
 * and Join return the numbers whose mark or warning text may have changed. Affected judges this
 * from where the appliance sat in its group and from the group's size with it included.
 */
#include "core/AddressClashes.h"

#include <algorithm>

namespace core {
namespace {

// The appliances whose warnings change when `changed`, at `position` of `group`, joins or
// leaves it: everyone when it is among the named ones or when the group's size crosses the
// point where "and others" appears (or the mark itself comes or goes); otherwise none.
std::vector<int> Affected(const std::vector<int>& group, std::size_t position,
                          std::size_t largerSize) {
    // Warnings name at most kNamed others from the front, so only positions 0 to 3 can appear in
    // someone's text. Sizes up to 5 cover a group that gains or loses its second member, which
    // sets the mark, or its fifth, which brings "and others". Example: joining a group of 5 at
    // position 5 gives size 6, so nobody is affected besides the joiner.
    if (position <= AddressClashes::kNamed || largerSize <= AddressClashes::kNamed + 2) {
        return group;
    }
    return {};
}

}  // namespace

std::vector<int> AddressClashes::Claim(int appliance, const std::string& address) {
    const auto number = static_cast<std::size_t>(appliance);
    if (number >= claimed_.size()) {
        claimed_.resize(number + 1);
    } else if (claimed_[number] == address) {
        return {};
    }
    std::vector<int> affected = Leave(appliance, claimed_[number]);
    const std::vector<int> joined = Join(appliance, address);
    affected.insert(affected.end(), joined.begin(), joined.end());
    affected.push_back(appliance);
    claimed_[number] = address;
    return affected;
}

std::vector<int> AddressClashes::Leave(int appliance, const std::string& address) {
    const auto group = groups_.find(address);
    // An empty address was never joined, so there is nothing to leave.
    if (address.empty() || group == groups_.end()) {
        return {};
    }
    std::vector<int>& members = group->second;
    const auto at = std::lower_bound(members.begin(), members.end(), appliance);
    const auto position = static_cast<std::size_t>(at - members.begin());
    const std::size_t sizeBefore = members.size();
    members.erase(at);
    std::vector<int> affected = Affected(members, position, sizeBefore);
    // Empty groups are dropped, so the map holds only addresses that someone claims.
    if (members.empty()) {
        groups_.erase(group);
    }
    return affected;
}

std::vector<int> AddressClashes::Join(int appliance, const std::string& address) {
    if (address.empty()) {
        return {};
    }
    std::vector<int>& members = groups_[address];
    // New appliances have the highest number: they go to the end at no cost.
    const auto at = std::lower_bound(members.begin(), members.end(), appliance);
    const auto position = static_cast<std::size_t>(at - members.begin());
    members.insert(at, appliance);
    return Affected(members, position, members.size());
}

void AddressClashes::Clear() {
    groups_ = {};
    claimed_ = {};
}

const std::vector<int>* AddressClashes::GroupOf(int appliance) const {
    const auto number = static_cast<std::size_t>(appliance);
    if (number >= claimed_.size() || claimed_[number].empty()) {
        return nullptr;
    }
    // A non-empty claim always has its group, since Claim pairs each Join with the earlier Leave.
    return &groups_.at(claimed_[number]);
}

bool AddressClashes::Clashes(int appliance) const {
    const std::vector<int>* group = GroupOf(appliance);
    return group != nullptr && group->size() > 1;
}

std::string AddressClashes::Warning(int appliance,
                                    const std::function<std::string_view(int)>& macOf) const {
    if (!Clashes(appliance)) {
        return {};
    }
    std::string warning = "IP address in use by ";
    std::size_t named = 0;
    for (const int other : *GroupOf(appliance)) {
        if (other == appliance) {
            continue;
        }
        // Example: others 1, 6, 8 and 9 give "IP address in use by M1, M6, M8 and others", where
        // each M is that appliance's MAC; with only 1 and 6, both are named.
        if (named == kNamed) {
            return warning + " and others";
        }
        warning += (named++ == 0 ? "" : ", ");
        warning += macOf(other);
    }
    return warning;
}

}  // namespace core
