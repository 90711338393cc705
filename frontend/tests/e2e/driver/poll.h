// Waiting for the other process: poll a condition until it holds or a time limit runs out.
#pragma once

#include <windows.h>

namespace e2e {

constexpr DWORD kUiTimeoutMs = 10000;
constexpr DWORD kStartTimeoutMs = 60000;  // a first start of Wine's services in a fresh prefix is slow

template <class Condition>
bool waitUntil(Condition condition, DWORD timeoutMs = kUiTimeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() > end) return false;
        Sleep(20);
    }
}

}  // namespace e2e
