# The installed game: the test installs this build into a scratch prefix
# and packs it with CPack, so it needs every installed file built.
string(REPLACE ";" "," icon_sizes "${VELMORAN_ICON_SIZES}")
target_compile_definitions(install_test PRIVATE
  VELMORAN_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VELMORAN_CMAKE="${CMAKE_COMMAND}"
  VELMORAN_CPACK="${CMAKE_CPACK_COMMAND}"
  VELMORAN_VERSION_STRING="${PROJECT_VERSION}"
  VELMORAN_ICON_SIZES="${icon_sizes}")
add_dependencies(install_test man_page picture_files velmoran_window)
