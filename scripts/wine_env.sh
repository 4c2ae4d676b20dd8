# Sourced: prepares wine for the Windows build's tests and programs.
#   ONDAVEL_WINE_BUILD    the build tree (default: build-windows beside this folder)
#   ONDAVEL_WINE_MANAGED  set: a prefix of its own whose X11 driver is managed (wine's default), for a
#                         display with a window manager, which then draws the frames and moves the focus
# Makes a private prefix in the build tree once (X11 driver unmanaged, so that wine draws the window
# frames and moves the keyboard focus itself, as Windows does, with no window manager; fonts-wine's
# fonts in its Fonts folder), silences
# wine's own messages, and, when no ONDAVEL_WINE_DISPLAY is given, starts an Xvfb of its own
# (scripts/private_xvfb.sh; 1024 x 768, the size of the Linux tests' dummy display) that ends, with the
# wine server, when the shell that sourced this file exits.
ONDAVEL_WINE_BUILD=${ONDAVEL_WINE_BUILD:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-windows"}
export WINEPREFIX="$ONDAVEL_WINE_BUILD/wineprefix${ONDAVEL_WINE_MANAGED:+-managed}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompts to install .NET or Gecko

if [ ! -f "$WINEPREFIX/.ondavel-ready" ]; then
  mkdir -p "$ONDAVEL_WINE_BUILD"
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1
  [ -n "${ONDAVEL_WINE_MANAGED:-}" ] ||
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
  # Debian's wine looks for its own fonts (fonts-wine: Tahoma for the dialog font, Marlett for the
  # caption buttons) only in the prefix.
  [ ! -d /usr/share/wine/fonts ] || cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  touch "$WINEPREFIX/.ondavel-ready"
fi

if [ -n "${ONDAVEL_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$ONDAVEL_WINE_DISPLAY"
else
  source "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"
  session_cleanup() { wineserver -k 2>/dev/null || true; }
  private_session
  start_private_xvfb "$work" 1024x768x24
  # One wine server for the whole run, started before the tests: programs that start together
  # while it is still coming up can hang.
  wineserver -p
  wine wineboot >/dev/null 2>&1
fi
