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


def ratio_line(label, numerators, denominators, target=None):
    """One printed line: the paired ratio's median, its interval and the verdict on target."""
    med, low, high = median_interval([a / b for a, b in zip(numerators, denominators)])
    line = f"  {label:<40} {med:6.3f}x [{low:6.3f}, {high:6.3f}]"
    if target is not None:
        line += f"  target <= {target}x: {verdict(low, high, target)}"
    return line


def benchmark_rounds(command, rounds):
    """Runs a Google Benchmark program once per round, every benchmark once in a shuffled order,
    and gives each round's times (ns) by benchmark name, so that figures pair within a round."""
    import json
    import subprocess
    import tempfile

    units = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    results = []
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        for _ in range(rounds):
            subprocess.run([*command, "--benchmark_repetitions=1",
                            "--benchmark_enable_random_interleaving=true",
                            f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(out.name) as report:
                results.append({b["run_name"]: b["real_time"] * units[b["time_unit"]]
                                for b in json.load(report)["benchmarks"]
                                if b.get("run_type") == "iteration"})
    return results
