"""The benchmark's rules (bench/verdicts.py): when counted batches are steady, the statistics of
paired processes, and each verdict of the table, held to cases whose answer is known."""
import importlib.util

import pytest

from frameutil import ROOT

_spec = importlib.util.spec_from_file_location("bench_verdicts", ROOT / "bench" / "verdicts.py")
verdicts = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(verdicts)
PASS, MISS, NONE = verdicts.PASS, verdicts.MISS, verdicts.NONE


@pytest.mark.parametrize("values, mean, apart, steady", [
    ([1000.0, 1000.0], 1000.0, 0.0, True),
    ([999.5, 1000.5], 1000.0, 0.001, True),       # exactly the tolerance
    ([999.0, 1001.0], 1000.0, 0.002, False),
    ([1000.0, 1000.0, 1003.0], 1001.0, 3 / 1001, False),  # any batch off decides
])
def test_batches_agree_within_the_tolerance_of_their_mean(values, mean, apart, steady):
    got = verdicts.batches(values)
    assert got[0] == pytest.approx(mean) and got[1] == pytest.approx(apart) and got[2] is steady


def test_one_batch_cannot_show_steadiness():
    with pytest.raises(ValueError):
        verdicts.batches([1000.0])


def test_a_build_that_pays_for_a_retried_specialisation_does_not_decide_its_batch():
    counts = [100_000] * 10 + [100_000] * 9 + [119_000]
    assert verdicts.builds(counts, 2) == (100_000, 0.0, True)


def test_batches_that_drift_are_unsteady():
    mean, apart, steady = verdicts.builds([100_000] * 10 + [100_200] * 10, 2)
    assert mean == 100_100 and apart == pytest.approx(200 / 100_100) and not steady


def test_builds_split_into_equal_batches_only():
    with pytest.raises(ValueError):
        verdicts.builds([1, 2, 3], 2)


def test_a_figure_over_layouts_is_their_median_with_their_spread():
    assert verdicts.over_layouts([1753, 1745, 1769, 1753, 1753]) == (1753, 24 / 1753)


def test_the_marks_fixed_cost_falls_out_of_a_per_call_figure():
    fixed, per = 5_000, 37.0
    n = 300
    got, apart, steady = verdicts.per_call(fixed + n * per, fixed + 2 * n * per, fixed + 2 * n * per, n)
    assert (got, apart, steady) == (per, 0.0, True)
    assert not verdicts.per_call(fixed + n * per, 30_000, 31_000, n)[2]


def test_paired_ratios_are_taken_pair_by_pair_and_give_their_quartiles():
    ratios, (q1, median, q3) = verdicts.paired([2.0, 3.0, 4.0, 10.0, 6.0], [2.0, 2.0, 2.0, 5.0, 2.0])
    assert ratios == [1.0, 1.5, 2.0, 2.0, 3.0]
    assert (q1, median, q3) == (1.5, 2.0, 2.0)
    with pytest.raises(ValueError):
        verdicts.paired([1.0, 2.0], [1.0])


@pytest.mark.parametrize("q1, median, q3, result, why", [
    (0.8125, 0.875, 0.90625, PASS, "IQR 0.094 < margin 0.125"),
    (0.8125, 0.875, 0.9375, MISS, "undecided: IQR 0.125 ≥ margin 0.125"),  # as wide as the margin: no pass
    (0.93, 0.98, 1.03, MISS, "undecided"),      # ahead, but the spread could carry it over the line
    (0.75, 1.0, 1.0, MISS, "undecided"),        # no margin at all
    (1.10, 1.16, 1.20, MISS, "median 1.160 > 1"),
])
def test_an_import_time_passes_only_when_its_spread_is_narrower_than_its_margin(q1, median, q3, result, why):
    got, reason = verdicts.decided_at_most(q1, median, q3)
    assert got == result and why in reason


@pytest.mark.parametrize("module, plain, limit, verdict", [
    (900, 1000, 950, [PASS, PASS]),
    (1001, 1000, 950, [MISS, PASS]),
    (1045, 1000, 950, [MISS, PASS]),          # 1.10 × the limit exactly
    (1046, 1000, 950, [MISS, MISS]),
    (1300, 1000, 1200, [NONE, PASS]),         # the limit itself above the def: no verdict against it
    (1400, 1000, 1200, [NONE, MISS]),
    (1000, 1000, 1000, [PASS, PASS]),
])
def test_hook_verdicts(module, plain, limit, verdict):
    judged = verdicts.hook(module, plain, limit)
    assert [result for _, result in judged] == verdict
    if limit > plain:
        assert f"{limit / plain:.3f}" in judged[0][0]  # the measured reason stands in the target


@pytest.mark.parametrize("cost, calls, plain, limit", [
    (150.0, 20, 1_000_000, 1.003),
    (0.0, 20, 1_000_000, 1.0),
    (-10.0, 20, 1_000_000, 0.9998),  # cheaper from C: the target tightens
])
def test_a_catalog_build_may_cost_what_calling_underscore_from_c_costs(cost, calls, plain, limit):
    assert verdicts.catalog_limit(cost, calls, plain) == pytest.approx(limit)
