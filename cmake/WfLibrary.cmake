# The libraries of the tree and what each may use. Every library is one line:
#   wf_library(<name> DIRS <folders> DEPS <libraries it may use>)
# The folders' sources (globbed, so adding a class is adding its two files) make the library;
# DEPS are linked and are also the include rule: a source may include headers of its own
# library's folders and of the libraries it reaches through DEPS, nothing else (the test
# test_layout checks every #include against this table).

# Records a library's folders (relative to the repository) and its wf_ dependencies for the
# include test.
function(wf_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  file(RELATIVE_PATH base "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(dirs)
  foreach(dir IN LISTS ARG_DIRS)
    if(dir STREQUAL ".")
      list(APPEND dirs "${base}")
    else()
      list(APPEND dirs "${base}/${dir}")
    endif()
  endforeach()
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^wf_")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  list(JOIN dirs "," dirs_text)
  list(JOIN deps "," deps_text)
  set_property(GLOBAL APPEND PROPERTY WF_LAYERS "${name}|${dirs_text}|${deps_text}")
endfunction()

function(wf_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  wf_layer(${name} DIRS ${ARG_DIRS} DEPS ${ARG_DEPS})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    wf_precompile(${name})
  else()
    # A folder still empty (or only headers): the library carries its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The standard and JSON headers, parsed once for the whole build: every target reuses the
# precompiled header of wf_pch.
function(wf_precompile name)
  if(TARGET wf_pch)
    target_precompile_headers(${name} REUSE_FROM wf_pch)
  endif()
endfunction()

# Writes the table recorded by wf_layer to `file` (one library a line: name|dirs|deps).
function(wf_write_layers file)
  get_property(layers GLOBAL PROPERTY WF_LAYERS)
  list(JOIN layers "\n" text)
  file(GENERATE OUTPUT "${file}" CONTENT "${text}\n")
endfunction()
