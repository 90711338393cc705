#include "files/same_file.h"

#include "files/platform.h"

namespace korvel::files {

bool sameFile(const std::string& a, const std::string& b) {
    const std::optional<platform::FileIdentity> first = platform::identify(a);
    const std::optional<platform::FileIdentity> second = first ? platform::identify(b) : std::nullopt;
    return second && *first == *second;
}

}  // namespace korvel::files
