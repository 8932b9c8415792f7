"""A fresh process for the whole-process figures: builds the forms of one side and stops.

    child.py memory SIDE PATH            import, build each of the four forms once, exit
    child.py build SIDE PATH FORM COUNT  import, build each form once, then FORM COUNT more times, exit
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sides  # noqa: E402


def main(argv):
    mode, side, path = argv[1:4]
    import wx  # noqa: F401  (both sides need it; imported first so the order is the same)
    app, frame = sides.app_and_parent()
    mod = sides.load(side, path)
    forms = [getattr(mod, name)(frame) for name in sides.FORMS]
    if mode == "build":
        name, count = argv[4], int(argv[5])
        cls = getattr(mod, name) if count else None
        forms += [cls(frame) for _ in range(count)]
    elif mode != "memory":
        raise SystemExit(f"unknown mode {mode}")
    sys.stdout.flush()
    # No teardown: destroying the windows at exit is work that belongs to neither figure,
    # and it would grow with the number of forms built.
    os._exit(0)


if __name__ == "__main__":
    main(sys.argv)
