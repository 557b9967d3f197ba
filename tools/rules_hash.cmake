# Writes OUT, a header with kRulesHash: the first 64 bits of the SHA-256 of
# every source the game's rules are made of (the arena, the screens, the
# platform below them), so that two builds whose play could differ refuse
# to meet online.
file(GLOB rules_files ${SRC}/arena/*.h ${SRC}/arena/*.cpp ${SRC}/screens/*.h ${SRC}/screens/*.cpp
     ${SRC}/platform/*.h ${SRC}/platform/*.cpp)
list(SORT rules_files)
set(all "")
foreach(f ${rules_files})
  file(READ ${f} contents)
  string(APPEND all "${contents}")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING ${digest} 0 16 digest)
file(WRITE ${OUT}.new "// Made by tools/rules_hash.cmake from the game's rule sources.\n#pragma once\n#include <cstdint>\nnamespace vm::net {\ninline constexpr std::uint64_t kRulesHash = 0x${digest}ull;\n}\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
