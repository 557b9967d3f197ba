# The Debian packages the game builds from (sourced by ./play and ./test).
PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libfreetype-dev libpng-dev libenet-dev
  xfonts-terminus-dos hershey-fonts-data fonts-dejavu-core xfonts-base
  help2man
)
# And what the tests, the window test and the fuzzer need besides (evilwm
# draws with the "fixed" font of xfonts-base, above; CPack's .deb asks
# dpkg-dev and file which libraries the game needs; desktop-file-validate
# checks the menu entry).
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth xdotool x11-utils python3 evilwm
  clang libclang-rt-14-dev
  fonts-wine
  emscripten chromium
  dpkg-dev file desktop-file-utils
)
# The page test's npm: Debian's, unless a Node.js with its own is installed.
command -v npm >/dev/null || TEST_PACKAGES+=(npm)
