#pragma once
// Means with 95 % intervals over seeds, and paired differences (the same seeds under two settings),
// with Student's t for small samples.
#include <vector>

namespace sim {

struct Interval {
    double mean = 0, low = 0, high = 0;
    int n = 0;
};

// The mean and its two-sided 95 % interval; a single value has an interval of zero width.
Interval MeanInterval(const std::vector<double>& values);
// The mean of b[i] - a[i] with its interval; the vectors pair by index and must be the same size.
Interval PairedDelta(const std::vector<double>& a, const std::vector<double>& b);
// The two-sided 95 % critical value of Student's t with `df` degrees of freedom.
double StudentT95(int df);

}  // namespace sim
