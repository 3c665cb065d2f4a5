#pragma once

#include <string>

#include "core/frmUdpClient.h"

// The texts of the main window's status bar.
namespace core::status_texts {

// "N appliances" ("1 appliance"), or "M of N shown" while a filter hides some.
std::string CountText(int shown, int total, bool filtering);

// What the status bar says when no appliance answered the cards tried.
std::string NoAnswerText(const DiscoveryCards& tried);

}  // namespace core::status_texts
