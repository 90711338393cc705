/*
 * Turns the state of the window's controls into a PatchRequest, and a PatchRequest into the
 * command line for the tool. Composing touches neither controls nor files, so its result depends
 * on the request alone. A ticked picture or font without a path yields a refusal text, and the
 * command line then stops before that option.
 */
#include "frontend/core/command.h"

#include "frontend/core/texts.h"

namespace quenbar {

namespace {
std::wstring quoted(const std::wstring& text) {
    return L'"' + text + L'"';
}
}  // namespace

std::wstring toolPath(const std::wstring& folder) {
    // A drive root already ends in a backslash: "C:\" gets none added, "C:\App" gets one.
    const bool driveRoot = folder.size() == 3 && folder[1] == L':' && folder[2] == L'\\';
    return folder + (driveRoot ? L"" : L"\\") + kToolFileName;
}

Composition composeCommand(const PatchRequest& request) {
    Composition result{toolPath(request.programFolder), {}, nullptr};
    std::wstring& line = result.commandLine;
    line = quoted(result.tool) + L' ';
    if (request.ntsc) line += L"/N ";
    if (request.delay) line += L"/R ";
    if (request.position) line += L"/P " + request.hexX + L',' + request.hexY + L' ';
    if (request.bmp) {
        if (request.bmpPath.empty()) {
            result.refusal = texts.selectBmp;
            return result;
        }
        line += L"/I " + quoted(request.bmpPath) + L' ';
    }
    if (request.font) {
        if (request.fontPath.empty()) {
            result.refusal = texts.selectFont;
            return result;
        }
        line += L"/F " + quoted(request.fontPath) + L' ';
    }
    line += L' ' + quoted(request.source) + L' ' + quoted(request.destination);
    return result;
}

PatchRequest readPatchRequest(const Controls& controls, const std::wstring& programFolder) {
    // The third state, 2 (indeterminate), counts as not ticked.
    const auto ticked = [&](Control box) { return controls.checkState(box) == 1; };
    // Filled by position: swapping two neighbours of the same type would still compile but mix up
    // the options.
    return {programFolder,
            ticked(Control::chkntsc),
            ticked(Control::chkdelay),
            ticked(Control::chkposition),
            ticked(Control::chkbmp),
            ticked(Control::chkfont),
            controls.text(Control::txtxhex),
            controls.text(Control::txtyhex),
            controls.text(Control::txtbmp),
            controls.text(Control::txtfont),
            controls.text(Control::txtsource),
            controls.text(Control::txtdestination)};
}

}  // namespace quenbar
