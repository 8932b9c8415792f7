"""Weak references to the method objects and weak methods of their bound forms, beside a `def` function's."""
import gc
import weakref

import pytest

import oxb_wxctrls
from frameutil import METHODS, run_child


class Plain:
    def method(self, event):
        pass


# Every method object of the form classes, and a function written in Python to compare with.
CASES = [*METHODS, ("Plain", "method")]
IDS = [f"{c}.{n}" for c, n in CASES]


def owner(cls_name):
    return Plain if cls_name == "Plain" else getattr(oxb_wxctrls, cls_name)


def bare(cls_name):
    """An instance that skipped its constructor: nothing of wx holds it."""
    cls = owner(cls_name)
    return cls.__new__(cls)


@pytest.mark.parametrize("cls_name,name", CASES, ids=IDS)
def test_method_is_weakly_referenced_as_a_function_is(cls_name, name):
    f = vars(owner(cls_name))[name]
    r = weakref.ref(f)
    assert r() is f
    # Without a callback the interpreter hands out the one reference it already has.
    assert weakref.ref(f) is r and weakref.getweakrefcount(f) == 1
    with_callback = weakref.ref(f, lambda _: None)
    assert with_callback is not r and with_callback() is f and weakref.getweakrefcount(f) == 2
    proxy = weakref.proxy(f)
    assert proxy.__name__ == name
    held = weakref.WeakSet([f])
    assert f in held
    del with_callback, proxy, held
    assert weakref.getweakrefcount(f) == 1


@pytest.mark.parametrize("cls_name,name", CASES, ids=IDS)
def test_weak_method_of_a_bound_method_lives_with_its_instance_and_dies_with_it(cls_name, name):
    obj = bare(cls_name)
    died = []
    w = weakref.WeakMethod(getattr(obj, name), died.append)
    gc.collect()
    bound = w()
    assert bound is not None and bound.__self__ is obj and bound.__func__ is vars(owner(cls_name))[name]
    assert died == []
    del bound, obj
    gc.collect()
    assert w() is None and died == [w]


DELETED = '''
import gc, weakref
import oxb_wxctrls, wx
cases = {cases!r}
class Plain:
    def method(self, event):
        pass
def owner(cls_name):
    return Plain if cls_name == "Plain" else getattr(oxb_wxctrls, cls_name)
refs, weak_methods, died = [], [], []
instances = []
for i, (c, n) in enumerate(cases):
    cls = owner(c)
    obj = cls.__new__(cls)
    instances.append(obj)  # the instances stay: their weak methods die with the function
    refs.append(weakref.ref(vars(cls)[n], lambda r, i=i: died.append(("ref", i))))
    weak_methods.append(weakref.WeakMethod(getattr(obj, n), lambda r, i=i: died.append(("weak method", i))))
out = []
for i, (c, n) in enumerate(cases):
    gc.collect()
    alive = all(r() is not None for r in refs[i:]) and all(w() is not None for w in weak_methods[i:])
    delattr(owner(c), n)  # the class held the last strong reference
    gc.collect()
    out.append(dict(alive_before=alive, dead=refs[i]() is None and weak_methods[i]() is None,
                    callbacks=sorted(d for d in died if d[1] == i), others=len([d for d in died if d[1] != i])))
    died.clear()
emit(out)
'''


def test_each_method_dies_when_its_class_lets_go_calling_back_once_as_a_function_does():
    out = run_child(DELETED.format(cases=CASES))
    assert {case: r for case, r in zip(CASES, out)} == {
        case: dict(alive_before=True, dead=True, callbacks=[["ref", i], ["weak method", i]], others=0)
        for i, case in enumerate(CASES)}
