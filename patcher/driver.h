// The command line of korvel_0.1, the patch run, and the file routines through which every file of a run is
// opened and closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

// One whole run on UTF-8 arguments; gives the exit status. Clears every buffer and flag at its start, so that
// a process may call it many times; leaves no file open and no temporary file behind on any path.
int runKorvel(int argc, char** argv);

// A refused picture or font gets a status of its own, so that a script can tell that the destination was
// written without it; a source that is not DMS Explorer ends like a file error, since nothing was written.
constexpr int kStatusDone = 0;
constexpr int kStatusPatchRefused = 2;
constexpr int kStatusUsage = 1;
constexpr int kStatusFatal = -1;

extern const char* const kBanner;
extern const char* const kUsageText;
extern const char* const kFontHelpText;
extern const char* const kDoneLine;

// The key of an option argument: its first two characters (zero where it is shorter), the second lowered if
// it is an ASCII capital. Characters after the second are never looked at.
struct OptionToken {
    char text[3];
};
OptionToken makeOptionToken(const char* argument);

enum class Option { None, ForcedNtsc, ScreenPosition, LaunchDelay, Image, Font };
Option selectOption(const OptionToken& token);

// The run-wide paths that the file routines open.
extern std::string inputPath;
extern std::string outputPath;

// Thrown by the file routines after their error line; runKorvel returns its status.
struct FatalExit {
    int status;
};

// Opens inputPath for reading raw bytes; false if it cannot.
bool tryOpenInput();
// Opens inputPath or ends the run with "ERROR: Couldn't open file %s!".
void openInput();
// Reads up to count bytes into destination; gives the number delivered.
std::size_t readInput(std::uint8_t* destination, std::size_t count);
void closeInput();

// The destination is written through a SafeSave, so a failed run never costs the user the old destination.
void openOutput();
void writeOutput(const std::uint8_t* source, std::size_t count);
void closeOutput();

}  // namespace korvel
