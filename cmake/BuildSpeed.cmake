# What makes a build from nothing quick on a small machine.

# Release optimises as RelWithDebInfo does: the scripts build Release to leave out the debug
# information (a third of every compilation, most of the linking), not to optimise harder.
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# mold, else lld, links the test programs in a fraction of the time of the default linker.
option(ORLENA_FAST_LINKER "Link with mold or lld when one is installed" ON)
if(ORLENA_FAST_LINKER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(ORLENA_MOLD mold)
  find_program(ORLENA_LLD ld.lld)
  if(ORLENA_MOLD)
    add_link_options(-fuse-ld=mold)
  elseif(ORLENA_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
