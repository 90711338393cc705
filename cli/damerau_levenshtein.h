// How far apart two words are, counted as Damerau and Levenshtein count a typing slip: one character added,
// left out, replaced, or two neighbours swapped (the restricted form, in which no part is edited twice).
#pragma once

#include <string>

namespace korvel::cli {

int damerauLevenshtein(const std::string& from, const std::string& to);

}  // namespace korvel::cli
