/*
 * Finds the first thing missing from a request and returns its message, in a fixed order, so one
 * refusal is reported at a time.
 */
#include "ui/start_checks.h"

namespace quenbar {

const Bilingual* missingPath(const PatchRequest& request) {
    if (request.source.empty()) return &runTexts.fillInSource;
    if (request.destination.empty()) return &runTexts.fillInDestination;
    return nullptr;
}

const Bilingual* pageRefusal(const PatchRequest& request) {
    if (!request.ntsc && !request.delay && !request.position && !request.bmp && !request.font)
        return &pageNotes.nothingTicked;
    // An empty path counts only under its own tick.
    if (request.bmp && request.bmpPath.empty()) return &pageNotes.noPicture;
    if (request.font && request.fontPath.empty()) return &pageNotes.noFont;
    return missingPath(request);
}

}  // namespace quenbar
