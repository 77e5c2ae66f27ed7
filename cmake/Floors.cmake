# An include root that holds only the given folders of src, as links: a library compiled
# against it finds the headers of those folders and no others.
function(pictavo_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# One floor of the core: the library pictavo_<floor> of src/<floor>/*.cpp, sees its own
# folder and the floors named after it, and links those floors' libraries.
set(PICTAVO_CORE_FLOORS "")
macro(pictavo_core_floor floor)
  file(GLOB floor_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${floor}/*.cpp)
  add_library(pictavo_${floor} STATIC ${floor_sources})
  pictavo_include_root(pictavo_${floor} ${floor} ${ARGN})
  foreach(below ${ARGN})
    target_link_libraries(pictavo_${floor} PUBLIC pictavo_${below})
  endforeach()
  # Position-independent so that the codec library the command-line tool opens can hold the
  # parts it uses; without interposition the code is as fast as in a program of its own.
  set_target_properties(pictavo_${floor} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(pictavo_${floor} PUBLIC -fno-semantic-interposition)
  list(APPEND PICTAVO_CORE_FLOORS ${floor})
endmacro()
