#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The handler fuzzer's input: a sequence of steps, each one byte of kind, a two-byte big-endian
// payload length (cut short at the end of the input) and the payload.
namespace fuzz {

enum class StepKind {
    Datagram,      // payload: one received datagram
    PromptOk,      // payload: the password typed into the next prompt before OK
    PromptCancel,  // the next prompt is refused
    Reboot,        // the administrator reboots the row numbered by the payload's first byte
    Connect,       // the administrator opens the console of that row
};
inline constexpr int kStepKinds = 5;

struct Step {
    StepKind kind;
    std::string_view payload;
};

class Script {
public:
    explicit Script(std::string_view input) : rest_(input) {}

    std::optional<Step> Next() {
        if (rest_.size() < 3) {
            return std::nullopt;
        }
        const auto byte = [this](std::size_t i) { return static_cast<std::uint8_t>(rest_[i]); };
        const auto kind = static_cast<StepKind>(byte(0) % kStepKinds);
        const std::size_t length = std::size_t{byte(1)} << 8 | byte(2);
        const std::string_view payload = rest_.substr(3, length);
        rest_.remove_prefix(3 + payload.size());
        return Step{kind, payload};
    }

private:
    std::string_view rest_;
};

}  // namespace fuzz
