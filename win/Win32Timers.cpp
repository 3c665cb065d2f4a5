#include "win/Win32Timers.h"

#include <utility>

namespace win {

class WindowTimers::WindowTimer : public core::Timer {
public:
    WindowTimer(WindowTimers& owner, UINT_PTR id, std::function<void()> fire)
        : owner_(owner), id_(id), fire_(std::move(fire)) {
        owner_.timers_[id_] = this;
    }
    ~WindowTimer() override {
        Stop();
        owner_.timers_.erase(id_);
    }
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    void Start(std::chrono::milliseconds interval) override {
        // Due at the next chance already: setting it again would cost a call into the system
        // and, as the system counts its minimum interval from the last SetTimer, put the timer
        // off for as long as starts keep coming (the list's flush, started by every reply of a
        // burst).
        if (active_ && zeroInterval_ && interval.count() == 0) {
            return;
        }
        active_ = SetTimer(owner_.window_, id_, static_cast<UINT>(interval.count()), nullptr) != 0;
        zeroInterval_ = interval.count() == 0;
    }
    void Stop() override {
        if (active_) {
            KillTimer(owner_.window_, id_);
            active_ = false;
        }
    }
    bool IsActive() const override { return active_; }

    void Fire() {
        // SetTimer repeats; these fire once.
        Stop();
        fire_();
    }

private:
    WindowTimers& owner_;
    UINT_PTR id_;
    std::function<void()> fire_;
    bool active_ = false;
    bool zeroInterval_ = false;
};

std::unique_ptr<core::Timer> WindowTimers::MakeTimer(std::function<void()> fire) {
    return std::make_unique<WindowTimer>(*this, nextId_++, std::move(fire));
}

void WindowTimers::Fire(UINT_PTR id) {
    const auto timer = timers_.find(id);
    if (timer != timers_.end()) {
        timer->second->Fire();
    }
}

}  // namespace win
