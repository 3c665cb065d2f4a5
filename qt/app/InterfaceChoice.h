#pragma once

#include "app/QtSettings.h"
#include "core/InterfaceChoice.h"

#include <utility>

// A base, so that the settings are made before the choice that reads them.
struct InterfaceChoiceSettings {
    QtSettings cardSettings{QStringLiteral("Quorradine"), QStringLiteral("VantrielDiscovery")};
};

// The card choice over the user's settings of this program.
class InterfaceChoice : private InterfaceChoiceSettings, public core::InterfaceChoice {
public:
    explicit InterfaceChoice(ListFn list = net::BroadcastInterfaces)
        : core::InterfaceChoice(cardSettings, std::move(list)) {}
};
