"""What a process holds, measured several ways, and a check that repeated work does not grow it."""
import ctypes
import gc
import os
import sys
import tracemalloc

# Under AddressSanitizer freed memory sits in quarantine and malloc is not glibc's: the
# process-level measures say nothing there, the interpreter's own ones still hold.
SANITIZED = "libasan" in open("/proc/self/maps").read()


class _MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in
                "arena ordblks smblks hblks hblkhd usmblks fsmblks uordblks fordblks keepcost".split()]


_mallinfo2 = getattr(ctypes.CDLL(None), "mallinfo2", None)
if _mallinfo2 is not None:
    _mallinfo2.restype = _MallInfo2


def heap_bytes():
    """Bytes in use from malloc: C++ allocations included, which tracemalloc does not see."""
    info = _mallinfo2()
    return info.uordblks + info.hblkhd


def rss_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def traced_bytes():
    return tracemalloc.get_traced_memory()[0]


def measures(traced=False):
    """What is measured after each round: C++ allocations (wx's, the module's) show only in the heap and the RSS."""
    out = {"blocks": sys.getallocatedblocks}
    if traced:
        out["traced"] = traced_bytes
    elif not SANITIZED:
        out["rss"] = rss_bytes
        if _mallinfo2 is not None:
            out["heap"] = heap_bytes
    return out


def grown(deltas, limits):
    """The measures, of {measure: [growth in each round]}, that grew beyond their limit in every round."""
    return {name: d for name, d in deltas.items() if all(x > limits[name] for x in d)}


def assert_steady(step, limits, rounds=4, traced=False):
    """Run step() once to warm up, then `rounds` times: no measure may grow beyond its limit in every round.

    A leak grows a measure in every round; the interpreter's own churn does now and then.
    """
    if traced:
        tracemalloc.start()
    try:
        probes = measures(traced)
        step()

        def now():
            gc.collect()
            return {name: probe() for name, probe in probes.items()}
        deltas = {name: [] for name in probes}
        last = now()
        for _ in range(rounds):
            step()
            current = now()
            for name in probes:
                deltas[name].append(current[name] - last[name])
            last = current
    finally:
        if traced:
            tracemalloc.stop()
    grew = grown(deltas, limits)
    assert not grew, f"grew in every round (limits {limits}): {grew}"


def refcounts(objs):
    """The reference count of each object, to compare before and after some work."""
    return [sys.getrefcount(o) for o in objs]
