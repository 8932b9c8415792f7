"""Methods called through an instance, as `obj.method(...)`: no bound method is made, as for a `def` function."""
import tracemalloc

import pytest

import frameutil
import oxb_wxctrls


def peak_of(call):
    """Traced bytes allocated at the peak of one call, beyond what was live before it."""
    tracemalloc.reset_peak()
    before = tracemalloc.get_traced_memory()[0]
    call()
    return tracemalloc.get_traced_memory()[1] - before


def least_peak(call, rounds=20):
    return min(peak_of(call) for _ in range(rounds))


@pytest.fixture
def traced():
    tracemalloc.start()
    yield
    tracemalloc.stop()


def plain_class_call(instance, event):
    """Calls made the three ways, on a method of the instance's class."""
    return {
        "through the instance": lambda: instance.on_show_error_detail(event),
        "on the class": lambda: type(instance).on_show_error_detail(instance, event),
        "bound first": lambda: (lambda bound: bound(event))(instance.on_show_error_detail),
    }


@pytest.mark.parametrize("how", ["module", "def"])
def test_a_call_through_an_instance_makes_no_bound_method(traced, parent, how):
    if how == "module":
        instance = oxb_wxctrls.BigEventDashBoard(parent)
    else:
        class Plain:
            def on_show_error_detail(self, event):
                event.Skip()
        instance = Plain()
    event = frameutil.Event()
    peaks = {way: least_peak(call) for way, call in plain_class_call(instance, event).items()}
    # The control: a bound method made on purpose shows in the peak.
    assert peaks["bound first"] > peaks["on the class"], peaks
    assert peaks["through the instance"] == peaks["on the class"], peaks
