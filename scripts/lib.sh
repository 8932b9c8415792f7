# lib.sh — what the scripts share: installing Debian packages, a private Xvfb, finding an interpreter.
# Sourced by the scripts, not run: `source "$root/scripts/lib.sh"`.

# apt_install PACKAGE...
# Installs the packages that are missing. As root it runs apt-get; otherwise it prints the
# apt-get line to run and fails.
apt_install() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages; run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "installing: ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# start_xvfb DIR SCREEN [XVFB OPTION...]
# Starts a private Xvfb (screen SCREEN, e.g. 1024x768x24) on a display it picks itself, waits
# until it takes connections, and exports DISPLAY for it: X11 only whatever session this was
# started from (no Wayland, GDK on X11), no accessibility bus. Its pid is in $xvfb_pid, for
# stop_xvfb; its log and display number go into DIR. -noreset: without it the server resets
# each time its last client leaves, the readiness probe below included, and a client that
# connects during the reset (wx.App, on a busy machine) is refused.
xvfb_pid=
start_xvfb() {
  local dir=$1 screen=$2 display
  shift 2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  display=$(head -n 1 "$dir/display" 2>/dev/null)
  if [ -z "$display" ]; then
    cat "$dir/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    return 1
  fi
  # On a busy machine Xvfb can name its display a while before it takes connections.
  local tries=0
  until display_usable ":$display"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 300 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      cat "$dir/xvfb.log" >&2
      echo "Xvfb on :$display takes no connections" >&2
      return 1
    fi
    sleep 0.1
  done
  unset WAYLAND_DISPLAY
  export DISPLAY=":$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
  return 0
}

# display_usable DISPLAY: whether an X client can open DISPLAY. libX11 comes with wxPython;
# opening the display is the one test that tells it is usable.
display_usable() {
  [ -n "$1" ] && DISPLAY=$1 /usr/bin/python3 -c 'import ctypes, sys
x = ctypes.CDLL("libX11.so.6"); x.XOpenDisplay.restype = ctypes.c_void_p
sys.exit(0 if x.XOpenDisplay(None) else 1)' 2>/dev/null
}

# python_is X.Y PYTHON: whether PYTHON runs and is CPython X.Y.
python_is() {
  [ -x "$2" ] && [ "$("$2" -c 'import sys; print("%d.%d" % sys.version_info[:2])' 2>/dev/null)" = "$1" ]
}

# find_python X.Y.Z ENVVAR
# Prints the path of the CPython X.Y to use: $ENVVAR if set, else pyenv's X.Y.Z. Fails with a
# message when there is none, or when the one found is not X.Y; the message says whether that
# is a failure ($CI set, or a wrong interpreter) or a reason to skip (status 2).
find_python() {
  local version=$1 var=$2 minor py= prefix
  minor=${version%.*}
  py=${!var:-}
  if [ -z "$py" ] && command -v pyenv >/dev/null && prefix=$(pyenv prefix "$version" 2>/dev/null); then
    py=$prefix/bin/python$minor
  fi
  if [ -n "$py" ] && [ -x "$py" ]; then
    if python_is "$minor" "$py"; then
      echo "$py"
      return 0
    fi
    echo "$py is not CPython $minor (set $var)" >&2
    return 1
  fi
  if [ -n "${CI:-}" ]; then
    echo "CPython $minor not found (set $var)" >&2
    return 1
  fi
  echo "CPython $minor not found (set $var): skipping its builds and runs" >&2
  return 2
}
