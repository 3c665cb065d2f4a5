#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Collator.h"
#include "core/Timer.h"

// The front-end's seams as the core's tests drive them: timers that fire when the test says so,
// and an order of texts in which distinct texts can compare equal.
namespace core_test {

class FakeTimers : public core::TimerFactory {
public:
    std::unique_ptr<core::Timer> MakeTimer(std::function<void()> fire) override {
        auto timer = std::make_unique<FakeTimer>(std::move(fire));
        made_.push_back(timer.get());
        return timer;
    }

    bool anyActive() const {
        return std::any_of(made_.begin(), made_.end(),
                           [](const FakeTimer* t) { return t->active; });
    }
    // What the event loop does when it comes round: every started timer fires once.
    void comeRound() {
        for (FakeTimer* timer : made_) {
            if (timer->active) {
                timer->active = false;
                timer->fire();
            }
        }
    }

private:
    struct FakeTimer : core::Timer {
        explicit FakeTimer(std::function<void()> f) : fire(std::move(f)) {}
        void Start(std::chrono::milliseconds /*interval*/) override { active = true; }
        void Stop() override { active = false; }
        bool IsActive() const override { return active; }
        std::function<void()> fire;
        bool active = false;
    };
    std::vector<FakeTimer*> made_;  // owned by the code under test, which outlives the calls
};

// Byte order of the letters and digits alone, as many locales pass over punctuation at first:
// "02-aa", "02:aa" and "02aa" compare equal.
class PunctuationBlindCollator : public core::Collator {
public:
    int Compare(std::string_view a, std::string_view b) const override {
        return Order(Significant(a), Significant(b));
    }
    std::unique_ptr<Key> KeyOf(std::string_view text) const override {
        return std::make_unique<SignificantKey>(Significant(text));
    }

private:
    struct SignificantKey : Key {
        explicit SignificantKey(std::string t) : text(std::move(t)) {}
        int Compare(const Key& other) const override {
            return Order(text, static_cast<const SignificantKey&>(other).text);
        }
        std::string text;
    };
    static int Order(const std::string& a, const std::string& b) { return a.compare(b); }
    static std::string Significant(std::string_view text) {
        std::string kept;
        std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        return kept;
    }
};

}  // namespace core_test
