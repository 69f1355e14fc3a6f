# Fails when a file includes a header of a layer its own layer may not use.
# cmake -DROOT=<source folder> -DSTAMP=<file written when every include is allowed> -P layer_check.cmake
#
# The layers, bottom up, and what each may include besides its own headers:
#   base   platform/ports, platform/base, res: nothing else
#   text   platform/posix/text_file* (the player's own text files): base
#   posix  platform/posix (the system's files and clock): base, text
#   store  platform/store: base
#   rules  probe, playlist, settings, playback, ui: base, text (where a file can be kept)
#   qt     adapters/qt: base, store
#   gst    adapters/gst: base
#   dbus   adapters/dbus: base
#   sim    adapters/sim: base, store, text (its text files stand over the system's)
# app, tools, tests, bench and fuzz stand on top and may include any layer.

cmake_minimum_required(VERSION 3.20)

function(layer_of path out)
  if(path MATCHES "^(platform/ports|platform/base|res)/")
    set(${out} base PARENT_SCOPE)
  elseif(path MATCHES "^platform/posix/text_file")
    set(${out} text PARENT_SCOPE)
  elseif(path MATCHES "^platform/(posix|store)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^adapters/(qt|gst|dbus|sim)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^(probe|playlist|settings|playback|ui)/")
    set(${out} rules PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(allowed_base base)
set(allowed_text base text)
set(allowed_posix base text posix)
set(allowed_store base store)
set(allowed_rules base text rules)
set(allowed_qt base store qt)
set(allowed_gst base gst)
set(allowed_dbus base dbus)
set(allowed_sim base store text sim)

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/adapters/*.h ${ROOT}/adapters/*.cpp
     ${ROOT}/res/*.h ${ROOT}/probe/*.h ${ROOT}/probe/*.cpp ${ROOT}/playlist/*.h
     ${ROOT}/playlist/*.cpp ${ROOT}/settings/*.h ${ROOT}/settings/*.cpp ${ROOT}/playback/*.h
     ${ROOT}/playback/*.cpp ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp)
set(wrong "")
foreach(source IN LISTS sources)
  layer_of(${source} layer)
  if(NOT layer)
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    layer_of(${header} used)
    if(used AND NOT used IN_LIST allowed_${layer})
      string(REPLACE ";" ", " may "${allowed_${layer}}")
      string(APPEND wrong "  ${source}: ${header} (${used}; ${layer} may use ${may})\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "includes across the layers' arrows (cmake/layer_check.cmake):\n${wrong}")
endif()
file(WRITE ${STAMP} "")
