# Sourced by the benchmarks: wine_settle, run before each timed Windows program.
#
# Wine's desktop process ends about a second after the last program, and a program that finds it
# gone pays for its start (about 0.1 s: setup.exe for the COM objects of its shortcuts, NSIS's /S
# at its start). rundll32 with nothing to run makes a window and ends, which starts the desktop
# (a console program such as cmd does not), so that every program, ours and the peers', starts
# with the desktop running; the half second after it lets Wine finish ending rundll32.
wine_settle() {
  scripts/wine-exec rundll32
  sleep 0.5
}
