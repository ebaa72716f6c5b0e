# Helpers that turn a folder of sources into a target, so adding a file never
# needs a CMake edit. Sources are globbed with CONFIGURE_DEPENDS.

# pix_sources(<out-var> <dir> [RECURSE]) collects the .cpp files of a folder.
function(pix_sources out dir)
  if(ARGN STREQUAL "RECURSE")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Precompiled standard-library header shared by the project's targets.
set(PIX_PCH_HEADERS <string> <vector> <memory> <functional> <unordered_map> <map> <optional>
    <algorithm> <cmath> <cstdint> <utility> <string_view>)
