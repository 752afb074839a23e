#pragma once
// A draw by weights: entry i comes out with probability weight i / total.

#include <vector>

#include "engine/base/Clock.h"

class Weight {
public:
    // The drawn index, or -1 for an empty list or a total that is not positive. Zero weights are never
    // drawn; the draw is the C library's 48-bit generator (seeded by the caller).
    template <class T>
    static int GetWeightIndex(const std::vector<T>& weights)
    {
        struct WeightRegion {
            int begin;
            int end;
        };
        if (weights.empty()) return -1;
        std::vector<WeightRegion> regions;
        regions.reserve(weights.size());
        int total = 0;
        for (const T& weight : weights) {
            const int w = weight > 0 ? static_cast<int>(weight) : 0;
            regions.push_back({total + 1, total + w});
            total += w;
        }
        // No regions to land in: a modulo by a total of 0 is never taken.
        if (total <= 0) return -1;
        const int r = static_cast<int>(engine::random48() % total) + 1;
        for (size_t i = 0; i < regions.size(); ++i) {
            if (regions[i].begin <= r && r <= regions[i].end) return static_cast<int>(i);
        }
        return -1;
    }
};
