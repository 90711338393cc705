// The pairwise nearest neighbour method (W. H. Equitz, "A new vector quantization clustering algorithm", IEEE
// Trans. ASSP, 1989): every colour starts as a cluster of its own, and the two clusters whose merging adds the
// least squared error, n_a n_b / (n_a + n_b) |c_a - c_b|^2, are merged until size remain. Each cluster keeps its
// nearest neighbour under that cost, and after a merge only the clusters whose neighbour took part look again
// (P. Fränti, T. Kaukoranta, D.-F. Shen and K.-S. Chang, "Fast and memory efficient implementation of the exact
// PNN", IEEE Trans. Image Processing, 2000). Its work grows with the square of the colours, so it serves only
// pictures of up to a few thousand (flat artwork, diagrams, screenshots): there it takes less time than Wu's
// histogram of colour space, which costs the same whatever the picture, and k-means ends as well from it.
#include "picture/merge_palette.h"

#include <cstdint>
#include <limits>

namespace korvel::picture {
namespace {

struct Cluster {
    double weight;
    double centre[3];
    std::size_t nearest;  // the cluster whose merging with this one adds least
    double cost;          // what it adds
};

double mergeCost(const Cluster& a, const Cluster& b) {
    double squared = 0;
    for (int k = 0; k < 3; ++k) squared += (a.centre[k] - b.centre[k]) * (a.centre[k] - b.centre[k]);
    return a.weight * b.weight / (a.weight + b.weight) * squared;
}

void findNearest(std::vector<Cluster>& clusters, const std::vector<std::size_t>& live, std::size_t i) {
    Cluster& cluster = clusters[i];
    cluster.cost = std::numeric_limits<double>::infinity();
    cluster.nearest = i;
    for (std::size_t j : live) {
        if (j == i) continue;
        const double cost = mergeCost(cluster, clusters[j]);
        if (cost < cluster.cost) {
            cluster.cost = cost;
            cluster.nearest = j;
        }
    }
}

}  // namespace

std::vector<Colour> mergedPalette(const ColourSet& set, int size) {
    std::vector<Cluster> clusters(set.colours.size());
    std::vector<std::size_t> live(clusters.size());
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const std::uint32_t c = set.colours[i];
        clusters[i] = {double(set.counts[i]), {double(c >> 16), double(c >> 8 & 0xFF), double(c & 0xFF)}, i, 0};
        live[i] = i;
    }
    for (std::size_t i : live) findNearest(clusters, live, i);

    while (live.size() > std::size_t(size)) {
        std::size_t at = 0;  // in live
        for (std::size_t n = 1; n < live.size(); ++n)
            if (clusters[live[n]].cost < clusters[live[at]].cost) at = n;
        const std::size_t kept = live[at], gone = clusters[kept].nearest;
        Cluster& merged = clusters[kept];
        const Cluster& other = clusters[gone];
        const double weight = merged.weight + other.weight;
        for (int k = 0; k < 3; ++k)
            merged.centre[k] = (merged.centre[k] * merged.weight + other.centre[k] * other.weight) / weight;
        merged.weight = weight;
        for (std::size_t n = 0; n < live.size(); ++n)
            if (live[n] == gone) {
                live[n] = live.back();
                live.pop_back();
                break;
            }

        // The merged cluster is no nearer to any other than the nearer of its two parts was (the cost is
        // reducible, as Ward's is), so only the clusters whose neighbour took part look again.
        for (std::size_t i : live)
            if (i != kept && (clusters[i].nearest == kept || clusters[i].nearest == gone))
                findNearest(clusters, live, i);
        findNearest(clusters, live, kept);
    }

    std::vector<Colour> palette;
    for (std::size_t i : live)
        palette.push_back({float(clusters[i].centre[0]), float(clusters[i].centre[1]), float(clusters[i].centre[2])});
    return palette;
}

}  // namespace korvel::picture
