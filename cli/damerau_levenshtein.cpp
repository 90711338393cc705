/*
 * Fills a table of the distances between all beginnings of the two words, row by row, so that each
 * cell builds on finished ones and the last holds the answer.
 */
#include "cli/damerau_levenshtein.h"

#include <algorithm>
#include <vector>

namespace korvel::cli {

int damerauLevenshtein(const std::string& from, const std::string& to) {
    const std::size_t rows = from.size() + 1, columns = to.size() + 1;
    // distance[i * columns + j]: the edits from from's first i characters to to's first j.
    std::vector<int> distance(rows * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> int& { return distance[i * columns + j]; };
    for (std::size_t i = 0; i < rows; ++i) at(i, 0) = int(i);
    for (std::size_t j = 0; j < columns; ++j) at(0, j) = int(j);
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            const int replace = from[i - 1] == to[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + replace});
            // From "--szie" to "--size", at i = j = 5, the swap gives 0 + 1 where replacing gives
            // 2. The bounds keep i - 2 and j - 2 from wrapping around.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(rows - 1, columns - 1);
}

}  // namespace korvel::cli
