# The layers: where each one's files lie and which layers it may use (docs/architecture.md).
# Read by the build (CMakeLists.txt) and by the check of every compile (layer_check.cmake).
#
# A file belongs to the layer of the first place below that begins its path from the source
# folder (a folder ends with "/"); a file of the source folder in none of them belongs to no
# layer, and the build fails on it.

set(QUILO_LAYERS base text posix store rules qt gst dbus sim top)

set(QUILO_PLACES_base platform/ports/ platform/base/ res/)
set(QUILO_PLACES_text platform/posix/text_file)
set(QUILO_PLACES_posix platform/posix/)
set(QUILO_PLACES_store platform/store/)
set(QUILO_PLACES_rules probe/ playlist/ settings/ playback/ ui/)
set(QUILO_PLACES_qt adapters/qt/)
set(QUILO_PLACES_gst adapters/gst/)
set(QUILO_PLACES_dbus adapters/dbus/)
set(QUILO_PLACES_sim adapters/sim/)
set(QUILO_PLACES_top app/ tools/ tests/ bench/ fuzz/)

# What each layer may use besides itself; every layer a layer may use, it may use all that one
# may use, so that a file's reads can be judged by the layer of the file that compiles them.
set(QUILO_USES_base "")
set(QUILO_USES_text base)
set(QUILO_USES_posix base text)
set(QUILO_USES_store base)
set(QUILO_USES_rules base text)
set(QUILO_USES_qt base store)
set(QUILO_USES_gst base)
set(QUILO_USES_dbus base)
set(QUILO_USES_sim base store text)  # its text files stand over the system's
set(QUILO_USES_top base text posix store rules qt gst dbus sim)

# The layer of a path from the source folder, or "" when no place of a layer begins it.
function(quilo_layer_of path out)
  foreach(layer IN LISTS QUILO_LAYERS)
    foreach(place IN LISTS QUILO_PLACES_${layer})
      string(FIND "${path}" "${place}" at)
      if(at EQUAL 0)
        set(${out} ${layer} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Whether a file of layer may read a file of layer used.
function(quilo_layer_may_use layer used out)
  if(layer STREQUAL used OR used IN_LIST QUILO_USES_${layer})
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
