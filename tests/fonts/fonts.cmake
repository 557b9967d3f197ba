# The font tests compare our reader with FreeType's, and check our stroke
# font against the Hershey conversion of the font tool.
if(TARGET fon_freetype_test)
  target_link_libraries(fon_freetype_test PRIVATE PkgConfig::FREETYPE)
endif()
if(TARGET fon_vector_test)
  target_sources(fon_vector_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/fonts/hershey_font.cpp)
  target_include_directories(fon_vector_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/fonts)
endif()
