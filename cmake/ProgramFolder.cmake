# The program folder's files beside the program, from packaging/program-folder.txt: one place
# for the installation, its check and the demo run's folder check. Usable from a -P script.
#   tessel_program_folder_files(<out> <list file>): the names, a folder's with its final "/".
function(tessel_program_folder_files out list)
  file(STRINGS "${list}" lines REGEX "^[^#]")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "\\|.*" "" name "${line}")
    string(STRIP "${name}" name)
    if(NOT name STREQUAL "")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
