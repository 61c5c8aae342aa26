# Reading the source lists of cmake/Sources.cmake.

# lc_folder(FOLDER FILE...): FOLDER's sources, as paths from the checkout's root.
macro(lc_folder folder)
  set(LC_FOLDER_${folder})
  foreach(file ${ARGN})
    list(APPEND LC_FOLDER_${folder} ${folder}/${file})
  endforeach()
  list(APPEND LC_FOLDERS ${folder})
endmacro()

# lc_sources(VAR FOLDER...): the sources of those folders (each folder by itself, not its
# subfolders) as absolute paths.
function(lc_sources var)
  set(sources)
  foreach(folder ${ARGN})
    if(NOT DEFINED LC_FOLDER_${folder})
      message(FATAL_ERROR "cmake/Sources.cmake has no list for ${folder}")
    endif()
    foreach(file ${LC_FOLDER_${folder}})
      list(APPEND sources ${LC_SOURCE_ROOT}/${file})
    endforeach()
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# lc_unlisted_sources(VAR): the .cpp files in the checkout that no list holds, and the listed
# ones that are not there.
function(lc_unlisted_sources var)
  file(GLOB_RECURSE found RELATIVE ${LC_SOURCE_ROOT}
       ${LC_SOURCE_ROOT}/src/*.cpp ${LC_SOURCE_ROOT}/tools/*.cpp ${LC_SOURCE_ROOT}/tests/*.cpp
       ${LC_SOURCE_ROOT}/bench/*.cpp ${LC_SOURCE_ROOT}/fuzz/*.cpp)
  set(listed)
  foreach(folder ${LC_FOLDERS})
    list(APPEND listed ${LC_FOLDER_${folder}})
  endforeach()
  set(problems)
  foreach(file ${found})
    if(NOT file IN_LIST listed)
      list(APPEND problems "${file} (in no list)")
    endif()
  endforeach()
  foreach(file ${listed})
    if(NOT EXISTS ${LC_SOURCE_ROOT}/${file})
      list(APPEND problems "${file} (listed, missing)")
    endif()
  endforeach()
  set(${var} ${problems} PARENT_SCOPE)
endfunction()
