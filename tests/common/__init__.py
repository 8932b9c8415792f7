"""Helpers that the stand-in suite (tests/frame), the real-wx suite (tests/wx) and the benchmark (bench/) share.

Each suite puts the `tests` directory on sys.path and imports `common.NAME`; nothing here
imports wx at module level, so the same file serves the stand-in and real wxPython.
"""
