// Driving and reading controls of another process as a user and an observer would: the mouse through
// SendInput at screen coordinates, typing as WM_CHAR into a text box (its own change notification follows),
// keys through SendInput to the focused control, and values read back with the controls' own messages.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace e2e {

std::wstring textOf(HWND hwnd);
bool isChecked(HWND checkBox);
int sliderPos(HWND slider);
int upDownPos(HWND upDown);
RECT screenRect(HWND hwnd);
POINT centre(const RECT& rect);

void mouseMove(POINT screen);
void click(POINT screen);
void clickOn(HWND target, POINT screen);  // once the target is the window at that spot
void clickCentre(HWND hwnd);
void clickUpArrow(HWND upDown);
void clickDownArrow(HWND upDown);
void drag(HWND target, POINT from, POINT to);

// Selects the whole text of the box and types the text over it; an empty text clears the box.
void typeInto(HWND edit, const std::wstring& text);
void moveCaretToStart(HWND edit);
void typeAtCaret(HWND edit, const std::wstring& text);

void pressKeys(std::initializer_list<WORD> virtualKeys);
void typeKeys(const std::wstring& text);  // as keyboard input to the focused control

// The slider's thumb in screen coordinates (the message's rectangle lives in the slider's process).
RECT sliderThumb(HWND slider, DWORD processId);

}  // namespace e2e
