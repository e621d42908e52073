// Step timing for the start-up breakdown: the first step runs from the
// process's creation (the loader and the run-time's start), each later one
// from the end of the one before.
#pragma once
#include "milliseconds.h"

#include <windows.h>

#include <cstdio>

class StepClock {
  public:
    StepClock() {
        FILETIME created, ended, kernel, user, now;
        GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
        GetSystemTimePreciseAsFileTime(&now);
        const double sinceCreation = (Ticks(now) - Ticks(created)) / 10000.0;
        last_ = Now();
        Record("process_start", sinceCreation);
    }
    void Step(const char* name) {
        const double now = Now();
        Record(name, now - last_);
        last_ = Now();
    }
    void Print() const {
        for (int i = 0; i < count_; ++i)
            printf("STEP %s %.3f\n", names_[i], times_[i]);
        fflush(stdout);
    }

  private:
    static double Ticks(const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    }
    void Record(const char* name, double ms) {
        if (count_ < kSteps) {
            names_[count_] = name;
            times_[count_++] = ms;
        }
    }
    static const int kSteps = 24;
    const char* names_[kSteps] = {};
    double times_[kSteps] = {};
    int count_ = 0;
    double last_ = 0;
};

// Handles messages until none is left and nothing waits to be painted.
inline void PumpUntilIdle() {
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!GetQueueStatus(QS_ALLINPUT))
            return;
    }
}
