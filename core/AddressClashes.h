#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

// Appliances that claim the same IP address: each is marked, with a warning naming the others.
// Appliances are numbered by the caller (the list's storage order, which is arrival order);
// addresses are the bytes received, and an empty address claims nothing.
//
// Everything is hashed by address, so a burst of new appliances costs constant time each even
// when they all claim one address: a warning names only the first few others, and those change
// only when the group's first members or its size near that limit change.
class AddressClashes {
public:
    // How many others a warning names before "and others".
    static constexpr std::size_t kNamed = 3;

    // `appliance` now claims `address`, in place of what it claimed before. Returns the
    // appliances whose mark or warning this changes, `appliance` among them; none when the
    // address is the same as before.
    std::vector<int> Claim(int appliance, const std::string& address);
    void Clear();

    bool Clashes(int appliance) const;
    // "IP address in use by 02-…, 02-… and others"; empty when `appliance` clashes with none.
    std::string Warning(int appliance, const std::function<std::string_view(int)>& macOf) const;

private:
    // Removes or adds `appliance` in the group of `address`; returns the appliances to repaint.
    std::vector<int> Leave(int appliance, const std::string& address);
    std::vector<int> Join(int appliance, const std::string& address);
    const std::vector<int>* GroupOf(int appliance) const;

    // The claimants of each address, in ascending number; a group of one is kept too.
    std::unordered_map<std::string, std::vector<int>> groups_;
    std::vector<std::string> claimed_;  // by appliance number
};

}  // namespace core
