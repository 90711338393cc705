/*
 * Draws sample launcher lines over a background frame and turns the result into the picture a 4:3
 * TV shows. screenView sets the order: judge the bare frame, draw the text into its own copy,
 * stretch the columns, then paint the overscan band and the outlines on the wider view. Judging
 * and drawing walk the same line table and advance by the same glyph widths, so the stretches
 * found in frame columns fit the drawn text. No state is kept between calls; pictures and
 * stretches pass from step to step.
 */
#include "preview/screen_view.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "preview/contrast.h"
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
// Five lines of 20 rows give 480 - 40 - 100 = 340, so the last line starts at row 420.
constexpr int kLowerTop = kPictureHeight - 40 - int(std::size(kLowerLines)) * kLineHeight;
// launcherLine checks no range and the loops here run up to kLauncherLineCount, so a line added to
// either table must change that constant too.
static_assert(std::size(kUpperLines) + std::size(kLowerLines) == kLauncherLineCount);

// Pixels between a glyph's cell and the outline around it; the gap between two lines is 4.
constexpr int kOutlineGap = 2;

// Code 65 is cell column 1, cell row 4, so its texels start at column 16, row 64. Callers must
// keep code below kCodesWithCell, or the read runs past the texture.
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

// The luminance that a tenth of the background's pixels under a cell reach.
double lightEnd(const RgbPicture& frame, int x, int top) {
    std::vector<double> luminances;
    for (int y = std::max(top, 0); y < std::min(top + kGlyphCell, frame.height); ++y) {
        for (int column = std::max(x, 0); column < std::min(x + kGlyphCell, frame.width); ++column) {
            luminances.push_back(relativeLuminance(frame.at(column, y)));
        }
    }
    // Zero luminance gives the highest contrast with white, so a cell with no pixel in the frame
    // is never marked.
    if (luminances.empty()) return 0.0;
    // A whole cell has 256 pixels, so the index is 25: in descending order, 25 other pixels are at
    // least as light as the one returned.
    const auto tenth = luminances.begin() + std::ptrdiff_t(luminances.size() / 10);
    std::nth_element(luminances.begin(), tenth, luminances.end(), std::greater<double>());
    return *tenth;
}

}  // namespace

LauncherLine launcherLine(int line) {
    const int upperCount = int(std::size(kUpperLines));
    if (line < upperCount) return {kUpperLines[line], kUpperTop + line * kLineHeight, true};
    return {kLowerLines[line - upperCount], kLowerTop + (line - upperCount) * kLineHeight, false};
}

std::vector<HardToRead> hardToRead(const RgbPicture& frame, const FontView& font) {
    const double white = relativeLuminance({0xFF, 0xFF, 0xFF});
    std::vector<HardToRead> stretches;
    for (int line = 0; line < kLauncherLineCount; ++line) {
        const LauncherLine placed = launcherLine(line);
        bool open = false;  // the last glyph judged belongs to a stretch
        int x = kTextLeft;
        for (const char c : placed.text) {
            const int code = static_cast<unsigned char>(c);
            // Widths are unsigned, so x never moves back and the rest of the line lies outside the
            // frame too.
            if (x >= frame.width) break;
            const double contrast = contrastRatio(white, lightEnd(frame, x, placed.top));
            if (contrast < kLeastReadableContrast) {
                // A new stretch starts after a readable glyph or at the start of a line, so back()
                // below is always a stretch of this line.
                if (!open) stretches.push_back({line, x, x, contrast});
                HardToRead& stretch = stretches.back();
                stretch.right = std::min(x + kGlyphCell, frame.width);
                stretch.contrast = std::min(stretch.contrast, contrast);
            }
            open = contrast < kLeastReadableContrast;
            x += font.widths[code];
        }
    }
    return stretches;
}

void markHardToRead(RgbPicture& screen, const std::vector<HardToRead>& stretches) {
    const Rgb black = {0, 0, 0};
    const Rgb white = {0xFF, 0xFF, 0xFF};
    for (const HardToRead& stretch : stretches) {
        // A line at row 40 gets its outline on rows 37 and 58, and the next line, at row 60, has
        // its top side on row 57. The horizontal sides of neighbouring outlines therefore share no
        // row and touch no cell.
        const int top = launcherLine(stretch.line).top - kOutlineGap - 1;
        const int bottom = launcherLine(stretch.line).top + kGlyphCell + kOutlineGap;  // the outline's last row
        // Frame columns to the view's: the view is 5/4 as wide.
        const int left = (stretch.left - kOutlineGap - 1) * kScreenWidth / kPictureWidth;
        // Left rounds down and right rounds up, so the outline never closes in on the cells: a
        // right edge of 48 gives 50 * 5/4 = 62.5, drawn at 63.
        const int right = ((stretch.right + kOutlineGap) * kScreenWidth + kPictureWidth - 1) / kPictureWidth;
        const auto dash = [&](int x, int y, int along) {
            // A stretch that ends at frame column 512 has its right side at view column 643, which
            // this test drops.
            if (x >= 0 && x < screen.width && y >= 0 && y < screen.height)
                screen.set(x, y, along / 2 % 2 ? white : black);
        };
        for (int x = left; x <= right; ++x) {
            dash(x, top, x);
            dash(x, bottom, x);
        }
        for (int y = top; y <= bottom; ++y) {
            dash(left, y, y);
            dash(right, y, y);
        }
    }
}

// The view points into elf's own bytes, the widths directly after the texture, so elf must outlive
// it and must not be resized meanwhile.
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
        // char may be signed, and a negative code would index before the width table.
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
        // Result column 1 covers fifths 4 to 7: one from frame column 0, three from column 1.
        const int firstShare = std::min(5 * (first + 1), start + 4) - start;  // 1 to 4 of the 4 fifths
        // When one frame column fills the whole result column, second stays on it. The last column
        // needs this: it starts at 2556, in frame column 511, and there is no column 512.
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
    // On a 640x480 view this leaves columns 32 to 607 and rows 24 to 455 as the shown part.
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

RgbPicture screenView(RgbPicture frame, const FontView* font, std::vector<HardToRead>* hard) {
    std::vector<HardToRead> stretches;
    if (font) {
        // This has to come before drawText, whose glyph pixels would otherwise be judged as
        // background.
        stretches = hardToRead(frame, *font);
        for (int line = 0; line < kLauncherLineCount; ++line) {
            const LauncherLine placed = launcherLine(line);
            drawText(frame, *font, kTextLeft, placed.top, placed.text);
        }
    }
    RgbPicture screen = stretchToFourThree(frame);
    markOverscan(screen);
    // The outlines come last so that the overscan shading does not dim their dashes.
    markHardToRead(screen, stretches);
    // Without a font this hands back an empty list, replacing whatever the caller's vector held.
    if (hard) *hard = std::move(stretches);
    return screen;
}

}  // namespace korvel::preview
