#include <filesystem>
#include <vector>

#include "preview/preview_run.h"

#ifdef _WIN32
#include "files/platform.h"

// The arguments arrive as UTF-16, so that any path the user can type reaches the file routines; the paths
// are printed as UTF-8.
int wmain(int argc, wchar_t** argv) {
    unsigned codePage = korvel::platform::useUtf8Console();
    int status = korvel::preview::runPreview(std::vector<std::filesystem::path>(argv + 1, argv + argc));
    korvel::platform::restoreConsole(codePage);
    return status;
}
#else
int main(int argc, char** argv) {
    return korvel::preview::runPreview(std::vector<std::filesystem::path>(argv + 1, argv + argc));
}
#endif
