// The way from a file the user gave to the file korvel_0.1 takes, the one way the window, the page and
// korvel_preview take: the tool's own BMP goes as it is, anything else through its converter (korvel_picture's
// or korvel_font's entry point) with the options given, and what comes back is the converted file with the
// converter's notes, or its refusal with its reason.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "font/font_file.h"
#include "outcome/outcome.h"
#include "picture/picture_file.h"

namespace quenbar {

enum class InputKind { kPicture, kFont };

struct RoutedInput {
    enum class Way {
        kAsIs,       // the tool's own kind of file, or one that cannot be opened: the tool judges it itself
        kConverted,  // the converter's file takes its place
        kRefused,    // the converter did not convert it: the tool is not given it
    };
    Way way;
    std::filesystem::path
        toolFile;              // what the tool is given: the user's file, or the converted one; empty when refused
    korvel::Report converter;  // converted or refused: the converter's report, its warnings with it
};

// Judged by content, not name: a picture the tool's header test takes; for a font, any BMP, which the tool's
// font test judges and its line explains; and a file that cannot be opened, which the tool names with its own
// line. Told without converting anything.
bool goesAsItIs(InputKind kind, const std::filesystem::path& file);

// The converted file is written at output (a font's width file beside it); the user's file is only read.
RoutedInput routePicture(const std::filesystem::path& picture, const std::filesystem::path& output,
                         const korvel::picture::Options& options);
RoutedInput routeFont(const std::filesystem::path& font, const std::filesystem::path& output,
                      const korvel::font::Options& options);

// What the converter has to say of a file it converted, each note as its program words it after the file's
// name: damage it read past, the part a cover cut away, a turn upright, letters the launcher will not show.
std::vector<std::string> converterNotes(const RoutedInput& routed);

}  // namespace quenbar
