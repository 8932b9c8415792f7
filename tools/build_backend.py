"""pip's build backend for oxb_wxctrls: meson-python's, behind a check that says what is missing.

Without this, a build by an interpreter that lacks meson-python fails with pip's bare
"BackendUnavailable: No module named 'mesonpy'", which names neither the cause nor the cure.
"""
import contextlib
import os
import sys

try:
    import mesonpy
except ModuleNotFoundError:
    mesonpy = None

MISSING = f"""
oxb_wxctrls is built by meson-python, which {sys.executable} (Python {sys.version.split()[0]}) cannot import.

On Debian 12, install it and make the venv with Debian's own interpreter, which sees it:
    apt-get install python3-mesonpy python3-venv
    /usr/bin/python3 -m venv --system-site-packages ~/oxb-venv
    ~/oxb-venv/bin/pip install --no-build-isolation --no-index .
Elsewhere, leave out --no-build-isolation so that pip fetches meson-python for the build.
"""

# meson-python writes its native file into the source tree; nothing of a build stays in the clone.
NATIVE_FILE = ".mesonpy-native-file.ini"


@contextlib.contextmanager
def _meson_python():
    if mesonpy is None:
        sys.stderr.write(MISSING)
        raise SystemExit(1)
    try:
        yield mesonpy
    finally:
        with contextlib.suppress(FileNotFoundError):
            os.remove(NATIVE_FILE)


def get_requires_for_build_wheel(config_settings=None):
    with _meson_python() as backend:
        return backend.get_requires_for_build_wheel(config_settings)


def get_requires_for_build_sdist(config_settings=None):
    with _meson_python() as backend:
        return backend.get_requires_for_build_sdist(config_settings)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    with _meson_python() as backend:
        return backend.build_wheel(wheel_directory, config_settings, metadata_directory)


def build_sdist(sdist_directory, config_settings=None):
    with _meson_python() as backend:
        return backend.build_sdist(sdist_directory, config_settings)
