/*
 * Screen pixels are copied through GDI into tightly packed RGB images, which stb_image_write
 * encodes as PNG or JPEG. A settled capture repeats the plain one until two in a row match. Both
 * encoders pass their output to a callback, one writing to an open file, the other growing a
 * vector.
 */
#include "frontend/tests/e2e/driver/screen_capture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstdio>

#include "frontend/tests/e2e/driver/check.h"
#include "frontend/tests/e2e/driver/poll.h"
#include "frontend/tests/e2e/driver/text.h"

namespace e2e {

Image captureScreen(const RECT& rect) {
    Image image;
    image.width = rect.right - rect.left;
    image.height = rect.bottom - rect.top;
    // An empty or inverted rectangle gives an image without pixels.
    if (image.width <= 0 || image.height <= 0) return image;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    // A negative height makes the rows run top to bottom, as Image keeps them.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, rect.left, rect.top, SRCCOPY);
    // GDI may batch the copy, so it is flushed before the bits are read directly.
    GdiFlush();

    const auto* bgra = static_cast<const unsigned char*>(bits);
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    // Rows of 32-bit pixels have no padding, so one index covers the picture: pixel 1 fills rgb[3]
    // to rgb[5] from bytes 6, 5 and 4.
    for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i) {
        image.rgb[i * 3] = bgra[i * 4 + 2];
        image.rgb[i * 3 + 1] = bgra[i * 4 + 1];
        image.rgb[i * 3 + 2] = bgra[i * 4];
    }
    // The bitmap must be out of the device context before it can be deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

Image captureSettled(const RECT& rect) {
    Image last = captureScreen(rect);
    Image next;
    waitUntil([&] {
        Sleep(150);
        next = captureScreen(rect);
        bool same = next == last;
        last = next;
        return same;
    });
    // If the wait runs out first, this is the newest capture, still unsettled.
    return last;
}

void savePng(const Image& image, const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) abortScenario("cannot write " + utf8(path));
    auto write = [](void* context, void* data, int size) {
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(context));
    };
    // The last argument is the bytes per row: 640 pixels take 1920.
    int ok = stbi_write_png_to_func(write, file, image.width, image.height, 3, image.rgb.data(), image.width * 3);
    std::fclose(file);
    if (!ok) abortScenario("cannot encode " + utf8(path));
}

std::vector<unsigned char> encodeJpeg(const Image& image) {
    std::vector<unsigned char> bytes;
    auto write = [](void* context, void* data, int size) {
        auto* into = static_cast<std::vector<unsigned char>*>(context);
        into->insert(into->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_jpg_to_func(write, &bytes, image.width, image.height, 3, image.rgb.data(), 90))
        abortScenario("cannot encode a JPEG");
    return bytes;
}

}  // namespace e2e
