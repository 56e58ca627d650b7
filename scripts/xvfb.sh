# Sourced by scripts/wine-exec and scripts/test: the Xvfb screen that the Wine runs share
# (VLQ_XVFB_DISPLAY, default :77) and whether its server is running, which takes its socket, its
# lock file and a live process of the number that the lock file holds.
xvfb_display=${VLQ_XVFB_DISPLAY:-:77}
xvfb_number=${xvfb_display#:}
xvfb_lock=/tmp/.X$xvfb_number-lock
xvfb_running() {
  [ -S "/tmp/.X11-unix/X$xvfb_number" ] && [ -f "$xvfb_lock" ] &&
    kill -0 "$(tr -d ' ' <"$xvfb_lock")" 2>/dev/null
}
