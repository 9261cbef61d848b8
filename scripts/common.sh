# Shared by scripts/run, scripts/test and scripts/bench: install what this
# Debian 12 machine lacks, then configure and build one CMake preset.

KARTOVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the build, the tests and the programs need. libicu-dev: the
# pick lists' sort makes its collation keys with ICU, the library behind Qt's
# QCollator. qt6-svg-dev: "Save chart as..." writes SVG drawings.
# libgeographiclib-dev: the courses and distances of a route.
KARTOVO_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libicu-dev
                  libgeographiclib-dev qt6-svg-dev fonts-dejavu-core fontconfig)

# What scripts/base-map-data needs to make data/basemap.kbm again: GMT, which
# dumps GSHHG's lines as text, and GSHHG's crude, low and intermediate
# resolutions.
KARTOVO_BASE_MAP_PACKAGES=(gmt gmt-gshhg-low)

# What the test command needs on top: the format check's clang-format, the
# validator of the menu entries, PROJ, the reference the projection is checked
# against, for the print test on a real queue a print server with its
# PDF-writing backend and poppler's tools that read the pages it makes, and
# the X display, D-Bus session and AT-SPI bus on which the accessibility test
# runs (scripts/a11y-session).
KARTOVO_TEST_PACKAGES=(clang-format-14 git desktop-file-utils libproj-dev pkg-config cups
                       cups-client printer-driver-cups-pdf poppler-utils xvfb xauth dbus
                       at-spi2-core)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ensure_packages pkg...: installs the ones that are not installed yet, after one
# apt-get update; does nothing when all are there.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A locale whose decimal separator is a comma, so that the tests can show that
# number texts never follow the locale.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  ensure_packages locales
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: no comma locale could be made"
}

# build_preset name [target...]: configures and builds the preset's tree, or
# only the targets named.
build_preset() {
  local preset=$1
  shift
  cd "$KARTOVO_ROOT"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" ${1:+--target "$@"}
}
