/*
 * Turns samples into a mean with a 95 % interval: PairedDelta reduces two runs to one list of
 * differences and hands it to MeanInterval, which scales the interval's half width with
 * StudentT95.
 */
#include "sim/PairedStats.h"

#include <cmath>

namespace sim {

double StudentT95(int df) {
    static const double table[] = {0,     12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365,
                                   2.306, 2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131,
                                   2.120, 2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069,
                                   2.064, 2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    if (df < 1) return 0;
    if (df <= 30) return table[df];
    // Linear between the table's end and the next known point: df 45 gives 2.000 + 0.042 * 15 / 30
    // = 2.021.
    if (df <= 60) return 2.000 + (2.042 - 2.000) * (60 - df) / 30.0;
    if (df <= 120) return 1.980 + (2.000 - 1.980) * (120 - df) / 60.0;
    return 1.960;
}

Interval MeanInterval(const std::vector<double>& values) {
    Interval out;
    out.n = static_cast<int>(values.size());
    if (values.empty()) return out;
    double sum = 0;
    for (double v : values) sum += v;
    out.mean = sum / out.n;
    double squares = 0;
    for (double v : values) squares += (v - out.mean) * (v - out.mean);
    // The variance divides by n - 1, so one value gets no width; 1, 2, 3 give 4.303 * sqrt(2 / 2 /
    // 3) = 2.48.
    double half = out.n > 1 ? StudentT95(out.n - 1) * std::sqrt(squares / (out.n - 1) / out.n) : 0.0;
    out.low = out.mean - half;
    out.high = out.mean + half;
    return out;
}

Interval PairedDelta(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d.push_back(b[i] - a[i]);
    return MeanInterval(d);
}

}  // namespace sim
