// What a 4:3 TV shows of DMS Explorer's screen: the background frame with lines of text drawn in the ELF's
// own font the way the console draws them, then the whole frame stretched from 512x480 to 640x480, with the
// band a TV may cut off marked. korvel_preview and the window both draw the view through these rules.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "preview/elf_bytes.h"
#include "rules/elf_map.h"
#include "preview/elf_pictures.h"

namespace korvel::preview {

// The TV's picture: the console's 512 columns fill the width of a 4:3 screen, as 640 square pixels do.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = kPictureHeight;
// What the console shows of the screen when no background is given: a mid-grey on which both dark and light
// glyph edges can be judged.
constexpr Rgb kNoBackground = {0x80, 0x80, 0x80};
// A TV may hide up to this share of each side (overscan): the outer 5%.
constexpr int kOverscanPercent = 5;

// Each glyph is a 16x16 cell of the texture: character code n at cell column n % 16, cell row n / 16.
constexpr int kGlyphCell = 16;
// Pixels from the top of one line of text to the next.
constexpr int kLineHeight = kGlyphCell + 4;

// One font as an ELF lays out a FontBlock: the red/green/blue/alpha texture and its 256 glyph widths.
struct FontView {
    const std::uint8_t* texture;  // kFontTextureRows rows of kFontTextureWidth texels of 4 bytes
    const std::uint8_t* widths;   // kWidthTableSize bytes
};

// The first of the ELF's two fonts, as the console's menus use it.
FontView firstFont(const ElfBytes& elf);

// A 512x480 frame of one colour.
RgbPicture plainFrame(Rgb colour);

// Draws text onto a 512x480 frame with its first cell's top-left corner at x, top, clipped to the frame,
// and gives the pen's place after the last glyph. Each glyph's whole cell is blended in (blendTexel), then
// the pen moves right by the glyph's width as the width table holds it: a width wider than the cell leaves a
// gap, a width of 0 draws the next glyph over this one. The texture holds 8 rows of cells, codes 0 to 127; a
// code above 127 has no cell, so nothing is drawn for it, but the pen still moves by its width.
int drawText(RgbPicture& frame, const FontView& font, int x, int top, std::string_view text);

// The frame stretched across the width of a 4:3 TV: each column of the result averages the part of the
// frame's columns under it (the width ratio is 4:5, so one or two of them), rows unchanged.
RgbPicture stretchToFourThree(const RgbPicture& frame);

// Darkens, by half, the band of a kScreenWidth x kScreenHeight picture that a TV may cut off, and outlines
// the part every TV shows with a thin light line.
void markOverscan(RgbPicture& screen);

// The launcher's lines the view draws (a title, device paths and file names of different lengths, the
// printable ASCII range), on the upper and the lower part of the frame, counted from 0 at the top.
struct LauncherLine {
    std::string_view text;
    int top;  // the frame row of its cells' tops
    bool upper;
};
constexpr int kLauncherLineCount = 9;
LauncherLine launcherLine(int line);

// A stretch of one of the launcher's lines where white text stands on too light or too busy a part of the
// background: each glyph's cell is judged by the contrast of white against the light end of the background
// under it (the luminance that a tenth of the cell's pixels reach, so that light specks count as a light
// ground does), and the stretch holds the neighbouring glyphs below kLeastReadableContrast.
struct HardToRead {
    int line;
    int left, right;  // frame columns: the first glyph's cell, and past the last glyph's cell
    double contrast;  // the lowest of its glyphs'
};
std::vector<HardToRead> hardToRead(const RgbPicture& frame, const FontView& font);

// Outlines each stretch on a kScreenWidth x kScreenHeight view with a dashed line of black and white, which
// shows on any ground, two pixels clear of the glyphs' cells.
void markHardToRead(RgbPicture& screen, const std::vector<HardToRead>& stretches);

// The whole view: the launcher's lines when a font is given, the frame stretched to 4:3, the overscan band
// marked, and the stretches of text that are hard to read outlined; those are given in hard when asked for.
RgbPicture screenView(RgbPicture frame, const FontView* font, std::vector<HardToRead>* hard = nullptr);

}  // namespace korvel::preview
