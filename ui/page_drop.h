// What the page takes of one drop, paste or pick: every file it can use, each told apart by its content as the
// window's drop does, and every other one named with its reason. A picture or font is taken only when its
// converter can use it, so that one that cannot never replaces one that can; a BMP font is taken with its width
// file, given with it or already in use, and named without one. The window's drop refuses a whole drop instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "outcome/outcome.h"
#include "ui/input_route.h"
#include "ui/texts.h"

namespace quenbar {

enum class TakenKind { kElf, kPicture, kFont, kWidths };

struct PageDrop {
    struct Taken {
        std::wstring name;
        TakenKind kind;
    };
    struct Left {
        enum class Why { kUnknownKind, kUnusable, kNoWidthFile };
        std::wstring name;
        Why why;
        InputKind kind = InputKind::kPicture;  // unusable: which converter refused it
        korvel::Report refusal = {};           // unusable: the converter's reason
    };
    std::vector<Taken> taken;
    std::vector<Left> left;
};

// What judging the files needs of the page: a picture's or font's conversion tried, its refusal when its
// converter cannot use the file; and whether a file of a name is among those in use.
struct DropJudge {
    std::function<std::optional<korvel::Report>(InputKind kind, const std::wstring& name)> refusal;
    std::function<bool(const std::wstring& name)> inUse;
};

// names: the files given, as the page names them (paths the checks can open).
PageDrop pageDrop(const std::vector<std::wstring>& names, const DropJudge& judge);

// What the page says of the files it left, one a line. pictureInUse and fontInUse: the files of those kinds in
// use before the drop, which stay in use after one that was left.
std::wstring leftText(const PageDrop& drop, const std::wstring& pictureInUse, const std::wstring& fontInUse,
                      Language language);

}  // namespace quenbar
