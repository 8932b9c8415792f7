"""A different memory layout per process, for figures that depend on where objects happen to lie.

Some look-ups of the interpreter go through caches indexed by object addresses (3.11's type
attribute cache, for one): two runs of the same code whose objects lie elsewhere can count a few
instructions apart. A process told OXB_BENCH_LAYOUT=K keeps K strings of assorted sizes from its
start, which moves what it allocates afterwards in every size class."""
import os

_kept = ["x" * (i % 300) for i in range(int(os.environ.get("OXB_BENCH_LAYOUT", "0")))]


def env(k):
    """The environment entry for the k-th layout (0: no strings kept)."""
    return {"OXB_BENCH_LAYOUT": str(37 * k)}
