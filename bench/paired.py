"""Paired figures for the benchmark scripts: the median of paired ratios and its interval."""
import math
import statistics


def median_interval(values):
    """The median and a distribution-free 95% confidence interval for it (order statistics)."""
    values = sorted(values)
    n = len(values)
    # The largest k with P(Binomial(n, 1/2) < k) <= 2.5%: the interval is values[k-1], values[n-k].
    k, tail = 0, 0.0
    while True:
        step = math.comb(n, k) / 2 ** n
        if tail + step > 0.025:
            break
        tail += step
        k += 1
    k = max(k, 1)
    return statistics.median(values), values[k - 1], values[n - k]


def verdict(low, high, target):
    """Met when the whole interval lies at or under the target."""
    if high <= target:
        return "met"
    if low > target:
        return "MISSED"
    return "not shown (interval spans the target)"


def ratio_line(label, numerators, denominators, target):
    """One printed line: the paired ratio's median, its interval and the verdict."""
    med, low, high = median_interval([a / b for a, b in zip(numerators, denominators)])
    return (f"  {label:<40} {med:6.3f}x [{low:6.3f}, {high:6.3f}]  target <= {target}x:"
            f" {verdict(low, high, target)}")
