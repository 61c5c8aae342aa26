# cmake -DLC_SOURCE_ROOT=DIR -P cmake/CheckSources.cmake: fails naming every .cpp file of the
# checkout that no list in cmake/Sources.cmake holds (it would not be built, its tests not run).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/SourceLists.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
lc_unlisted_sources(problems)
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "cmake/Sources.cmake does not match the checkout:\n  ${text}")
endif()
