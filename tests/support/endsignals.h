#pragma once
// The signals with which the system tells a program to end, for tests that send each of them.
#include <csignal>

namespace orlena::test {

struct EndSignal {
    const char *name;
    int number;
};
inline constexpr EndSignal EndSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

} // namespace orlena::test
