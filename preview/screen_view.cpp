#include "preview/screen_view.h"

#include <algorithm>
#include <iterator>

#include "rules/elf_map.h"

namespace korvel::preview {
namespace {

constexpr int kCellsPerRow = kFontTextureWidth / kGlyphCell;
constexpr int kCodesWithCell = kCellsPerRow * (kFontTextureRows / kGlyphCell);  // 128
constexpr int kTextLeft = 32;

// Where a launcher's lines sit: a title and the entries it lists at the top, more entries and the whole
// printable ASCII range at the bottom, so that the picture behind both parts is judged.
constexpr std::string_view kUpperLines[] = {
    "DMS Explorer",
    "mc0:/BOOT/BOOT.ELF",
    "mc1:/APPS/ULAUNCHELF.ELF",
    "mass:/GAMES/OPNPS2LD.ELF",
};
constexpr std::string_view kLowerLines[] = {
    "hdd0:/__common/POPS/POPSTARTER.ELF", "cdrom0:\\SLUS_201.23;1",          " !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",  "`abcdefghijklmnopqrstuvwxyz{|}~",
};
constexpr int kUpperTop = 40;
constexpr int kLowerTop = kPictureHeight - 40 - int(std::size(kLowerLines)) * kLineHeight;

void drawGlyph(RgbPicture& frame, const FontView& font, int code, int x, int top) {
    const int cellLeft = code % kCellsPerRow * kGlyphCell;
    const int cellTop = code / kCellsPerRow * kGlyphCell;
    for (int row = 0; row < kGlyphCell; ++row) {
        const int y = top + row;
        if (y < 0 || y >= frame.height) continue;
        for (int column = 0; column < kGlyphCell; ++column) {
            if (x + column < 0 || x + column >= frame.width) continue;
            const std::uint8_t* texel =
                font.texture + (std::size_t(cellTop + row) * kFontTextureWidth + cellLeft + column) * 4;
            frame.set(x + column, y, blendTexel(frame.at(x + column, y), {texel[0], texel[1], texel[2]}, texel[3]));
        }
    }
}

}  // namespace

FontView firstFont(const ElfBytes& elf) {
    const std::uint8_t* block = &elf[kFontBlockOffsets[0]];
    return {block, block + kFontTextureSize};
}

RgbPicture plainFrame(Rgb colour) {
    RgbPicture frame{kPictureWidth, kPictureHeight, {}};
    frame.bytes.reserve(kPixelsSize * 3);
    for (std::size_t i = 0; i < kPixelsSize; ++i) {
        frame.bytes.insert(frame.bytes.end(), {colour.red, colour.green, colour.blue});
    }
    return frame;
}

int drawText(RgbPicture& frame, const FontView& font, int x, int top, std::string_view text) {
    for (const char c : text) {
        const int code = static_cast<unsigned char>(c);
        if (code < kCodesWithCell) drawGlyph(frame, font, code, x, top);
        x += font.widths[code];
    }
    return x;
}

RgbPicture stretchToFourThree(const RgbPicture& frame) {
    // In fifths of a frame column, result column x covers [4x, 4x + 4), frame column i [5i, 5i + 5).
    RgbPicture screen{kScreenWidth, frame.height, {}};
    screen.bytes.resize(std::size_t(kScreenWidth) * frame.height * 3);
    for (int x = 0; x < kScreenWidth; ++x) {
        const int start = 4 * x;
        const int first = start / 5;
        const int firstShare = std::min(5 * (first + 1), start + 4) - start;  // 1 to 4 of the 4 fifths
        const int second = firstShare < 4 ? first + 1 : first;
        for (int y = 0; y < frame.height; ++y) {
            const Rgb a = frame.at(first, y);
            const Rgb b = frame.at(second, y);
            const auto mix = [firstShare](int u, int v) {
                return std::uint8_t((u * firstShare + v * (4 - firstShare) + 2) / 4);
            };
            screen.set(x, y, {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)});
        }
    }
    return screen;
}

void markOverscan(RgbPicture& screen) {
    const int left = screen.width * kOverscanPercent / 100;
    const int top = screen.height * kOverscanPercent / 100;
    const int right = screen.width - left;  // first column past the shown part
    const int bottom = screen.height - top;
    const Rgb black = {0, 0, 0};
    const Rgb light = {0xFF, 0xFF, 0xFF};
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const bool cut = x < left || x >= right || y < top || y >= bottom;
            const bool edge = !cut && (x == left || x == right - 1 || y == top || y == bottom - 1);
            if (cut) screen.set(x, y, blendTexel(screen.at(x, y), black, 0x40));
            if (edge) screen.set(x, y, blendTexel(screen.at(x, y), light, 0x30));
        }
    }
}

RgbPicture screenView(RgbPicture frame, const FontView* font) {
    if (font) {
        int top = kUpperTop;
        for (const std::string_view line : kUpperLines) {
            drawText(frame, *font, kTextLeft, top, line);
            top += kLineHeight;
        }
        top = kLowerTop;
        for (const std::string_view line : kLowerLines) {
            drawText(frame, *font, kTextLeft, top, line);
            top += kLineHeight;
        }
    }
    RgbPicture screen = stretchToFourThree(frame);
    markOverscan(screen);
    return screen;
}

}  // namespace korvel::preview
