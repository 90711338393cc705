#include "frontend/tests/e2e/driver/ui.h"

#include <commctrl.h>

#include <cstdlib>
#include <vector>

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/poll.h"

namespace e2e {

std::wstring textOf(HWND hwnd) {
    auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    auto copied = SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

bool isChecked(HWND checkBox) {
    return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int sliderPos(HWND slider) {
    return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

int upDownPos(HWND upDown) {
    // No error flag pointer: it would point into this process, not the control's.
    return static_cast<int>(SendMessageW(upDown, UDM_GETPOS32, 0, 0));
}

RECT screenRect(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

POINT centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

namespace {

void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = dx;
    input.mi.dy = dy;
    SendInput(1, &input, sizeof input);
}

bool cursorAt(POINT p) {
    POINT now{};
    GetCursorPos(&now);
    return now.x == p.x && now.y == p.y;
}

// Every mouse event carries its position: Wine may still move the cursor to where an earlier event put
// the X pointer, and a press or release without a position would then land there.
LONG normalised(LONG pixel, int size) {
    // Normalised coordinates map back to pixel floor(n * size / 65536); round up so that they hit the pixel.
    return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + size - 1) / size);
}

void sendMouseAt(POINT screen, DWORD buttonFlags) {
    sendMouse(buttonFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
              normalised(screen.x, GetSystemMetrics(SM_CXSCREEN)), normalised(screen.y, GetSystemMetrics(SM_CYSCREEN)));
}

void mouseDown(POINT screen) {
    sendMouseAt(screen, MOUSEEVENTF_LEFTDOWN);
}

void mouseUp(POINT screen) {
    sendMouseAt(screen, MOUSEEVENTF_LEFTUP);
}

// Another window (a console the tool opened, say) may still cover the spot for a moment.
void waitUntilUncovered(HWND target, POINT screen) {
    if (!waitUntil([&] { return WindowFromPoint(screen) == target; }))
        abortScenario("control " + std::to_string(GetDlgCtrlID(target)) + " is covered at " + std::to_string(screen.x) +
                      "," + std::to_string(screen.y));
}

}  // namespace

void mouseMove(POINT screen) {
    sendMouseAt(screen, 0);
    if (!waitUntil([&] { return cursorAt(screen); }, 2000))
        abortScenario("the mouse did not reach " + std::to_string(screen.x) + "," + std::to_string(screen.y));
}

void click(POINT screen) {
    // Two clicks on one spot within the double-click time would make a double click, which some controls
    // do not take as a second click.
    static POINT lastSpot{-1000, -1000};
    static ULONGLONG lastTime = 0;
    const ULONGLONG doubleClickEnd = lastTime + GetDoubleClickTime() + 50;
    if (std::abs(screen.x - lastSpot.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(screen.y - lastSpot.y) <= GetSystemMetrics(SM_CYDOUBLECLK) && GetTickCount64() < doubleClickEnd)
        Sleep(static_cast<DWORD>(doubleClickEnd - GetTickCount64()));
    lastSpot = screen;
    lastTime = GetTickCount64();
    mouseMove(screen);
    mouseDown(screen);
    mouseUp(screen);
}

void clickOn(HWND target, POINT screen) {
    waitUntilUncovered(target, screen);
    click(screen);
}

void clickCentre(HWND hwnd) {
    clickOn(hwnd, centre(screenRect(hwnd)));
}

void clickUpArrow(HWND upDown) {
    RECT r = screenRect(upDown);
    clickOn(upDown, {(r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4});
}

void clickDownArrow(HWND upDown) {
    RECT r = screenRect(upDown);
    clickOn(upDown, {(r.left + r.right) / 2, r.bottom - 1 - (r.bottom - r.top) / 4});
}

void drag(HWND target, POINT from, POINT to) {
    waitUntilUncovered(target, from);
    mouseMove(from);
    mouseDown(from);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        mouseMove({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    mouseUp(to);
}

void typeInto(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty()) SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    // Each character at the end, as a user typing sees it go: Wine's edit control can leave its caret in front
    // of a character that it draws from a fallback font (a Cyrillic letter after Latin ones), and what is typed
    // next would land before it.
    for (wchar_t c : text) {
        SendMessageW(edit, WM_CHAR, c, 1);
        const LRESULT end = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
        SendMessageW(edit, EM_SETSEL, end, end);
    }
}

void moveCaretToStart(HWND edit) {
    SendMessageW(edit, EM_SETSEL, 0, 0);
}

void typeAtCaret(HWND edit, const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
}

void pressKeys(std::initializer_list<WORD> virtualKeys) {
    std::vector<INPUT> inputs;
    for (WORD key : virtualKeys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        down.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeKeys(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = c;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

RECT sliderThumb(HWND slider, DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) abortScenario("cannot open the front-end's process to read a slider's thumb");
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) {
        // The slider would write its rectangle through a null pointer inside the front-end.
        CloseHandle(process);
        abortScenario("cannot get memory in the front-end's process to read a slider's thumb");
    }
    RECT thumb{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    bool ok = ReadProcessMemory(process, remote, &thumb, sizeof thumb, &read) && read == sizeof thumb;
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!ok || thumb.right <= thumb.left) abortScenario("cannot read the slider's thumb rectangle");
    MapWindowPoints(slider, nullptr, reinterpret_cast<POINT*>(&thumb), 2);
    return thumb;
}

}  // namespace e2e
