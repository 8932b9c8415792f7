"""The rules of the table: when counted batches agree, the statistics of paired processes, and
each verdict. Pure functions of the figures, so that tests can hold them to their cases."""
import statistics

PASS, MISS, NONE = "PASS", "MISS", "—"

# Counted batches of the same work agree when they are this close (relative to their mean).
STEADY = 0.001
# A hook may cost at most this much more than the cheapest C hook.
LIMIT_SLACK = 1.10


def batches(values, tolerance=STEADY):
    """The mean of counted batches (each already per unit of work), how far apart they are as a
    share of it, and whether that is within `tolerance`."""
    if len(values) < 2:
        raise ValueError("steadiness needs two batches or more")
    mean = statistics.fmean(values)
    apart = (max(values) - min(values)) / mean
    return mean, apart, apart <= tolerance


def batch_medians(counts, n_batches):
    """Counted builds in order, cut into `n_batches` batches of equal size: each batch's figure is
    its median build (a build now and then pays for the interpreter's retrying to specialise an
    instruction, at intervals that double each time, so a mean would ask batches to hold equally
    many)."""
    size, rest = divmod(len(counts), n_batches)
    if rest or size < 1:
        raise ValueError(f"{len(counts)} builds do not make {n_batches} equal batches")
    return [statistics.median(counts[b * size:(b + 1) * size]) for b in range(n_batches)]


def builds(counts, n_batches, tolerance=STEADY):
    """batches() of the batch medians of one process's counted builds."""
    return batches(batch_medians(counts, n_batches), tolerance)


def over_layouts(figures):
    """The median of one figure measured in several memory layouts, and how far apart they lie
    as a share of it."""
    median = statistics.median(figures)
    return median, (max(figures) - min(figures)) / median


def per_call(once, twice_a, twice_b, n):
    """From a count of n calls and two of 2n calls: instructions per call (the fixed cost of the
    marks falls out), how far apart the two 2n counts are, and whether they agree."""
    _, apart, steady = batches([twice_a, twice_b])
    return ((twice_a + twice_b) / 2 - once) / n, apart, steady


def quartiles(values):
    """(lower quartile, median, upper quartile)."""
    if len(values) < 2:
        raise ValueError("quartiles need two values or more")
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


def paired(module, plain):
    """The ratios of paired samples, module[i] / plain[i], and their quartiles."""
    if len(module) != len(plain):
        raise ValueError("paired samples come in pairs")
    ratios = [m / p for m, p in zip(module, plain)]
    return ratios, quartiles(ratios)


def at_most(ratio, limit):
    return PASS if ratio <= limit else MISS


def decided_at_most(q1, median, q3, limit=1.0):
    """A median of paired ratios at most `limit`, judged only when its spread (the interquartile
    range) is narrower than the margin (limit - median): (result, why)."""
    if median > limit:
        return MISS, f"median {median:.3f} > {limit:g}"
    spread, margin = q3 - q1, limit - median
    if spread >= margin:
        return MISS, f"undecided: IQR {spread:.3f} ≥ margin {margin:.3f}"
    return PASS, f"IQR {spread:.3f} < margin {margin:.3f}"


def hook(module, plain, limit):
    """A hook's two verdicts, as (target, result) pairs: at most the def hook wherever the
    cheapest C hook is at most the def hook (elsewhere the limit's own ratio is shown, the
    measured reason no verdict is taken), and within LIMIT_SLACK of the cheapest C hook."""
    if limit <= plain:
        against_plain = ("≤ 1.0 × plain", at_most(module / plain, 1.0))
    else:
        against_plain = (f"none: limit is {limit / plain:.3f} × plain", NONE)
    return [against_plain, (f"≤ {LIMIT_SLACK:.2f} × limit", at_most(module / limit, LIMIT_SLACK))]


def catalog_limit(per_call_cost, calls, plain):
    """The ratio a build with a catalog's gettext as `_` may reach: 1.0 plus what calling `_`
    from C instead of from byte code costs, `calls` times, over the plain build."""
    return 1.0 + per_call_cost * calls / plain
