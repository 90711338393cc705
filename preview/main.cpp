#include <filesystem>
#include <vector>

#include "preview_run.h"

// On Windows the arguments arrive as UTF-16, so that any path the user can type reaches the file routines.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    return korvel::preview::runPreview(std::vector<std::filesystem::path>(argv + 1, argv + argc));
}
