# Shared build helpers.

# fleet_add_library(<name> <sources...>): a static library of the system,
# headers included from the project's root. Programs link the libraries they
# use by name; the unit tests may link any of them (FLEET_TEST_LIBRARIES).
function(fleet_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY FLEET_TEST_LIBRARIES ${name})
endfunction()

# Header-only libraries from the distribution (CLI11, nlohmann-json) for the
# command-line tool and the tests. A cross compiler must not see the whole of
# /usr/include, so only their own folders are exposed through a private tree.
set(FLEET_THIRDPARTY_INCLUDE ${CMAKE_BINARY_DIR}/thirdparty-include)
file(MAKE_DIRECTORY ${FLEET_THIRDPARTY_INCLUDE})
foreach(hdr CLI nlohmann)
  if(EXISTS /usr/include/${hdr} AND NOT EXISTS ${FLEET_THIRDPARTY_INCLUDE}/${hdr})
    file(CREATE_LINK /usr/include/${hdr} ${FLEET_THIRDPARTY_INCLUDE}/${hdr} SYMBOLIC)
  endif()
endforeach()
