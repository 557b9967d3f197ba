# The font tests compare our reader with FreeType's.
foreach(name fon_freetype_test)
  if(TARGET ${name})
    target_link_libraries(${name} PRIVATE PkgConfig::FREETYPE)
  endif()
endforeach()
