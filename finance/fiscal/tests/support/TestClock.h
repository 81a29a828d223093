#pragma once
// Virtual time for the port's pauses: a pause moves the clock on at once and
// lets the test's side of the line answer, so the tests run in milliseconds.
#include <Serial.h>

#include <cstdint>
#include <functional>

namespace qel::test {

class TestClock : public SerialClock {
public:
    void Sleep(int milliseconds) override
    {
        now_ += milliseconds;
        slept_ += milliseconds;
        ++sleeps_;
        if (onSleep)
            onSleep();
    }
    std::int64_t NowMs() override { return now_; }

    std::int64_t Slept() const { return slept_; }
    int Sleeps() const { return sleeps_; }

    std::function<void()> onSleep;

private:
    std::int64_t now_ = 1000;
    std::int64_t slept_ = 0;
    int sleeps_ = 0;
};

} // namespace qel::test
