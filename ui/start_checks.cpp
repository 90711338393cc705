#include "ui/start_checks.h"

namespace quenbar {

const Bilingual* missingPath(const PatchRequest& request) {
    if (request.source.empty()) return &runTexts.fillInSource;
    if (request.destination.empty()) return &runTexts.fillInDestination;
    return nullptr;
}

}  // namespace quenbar
