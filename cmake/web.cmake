# The browser build (emcmake): the libraries come from the prefix scripts/install-web-deps
# builds, under the target names the desktop build finds on the system, so src/ links the same
# names either way. Every archive is linked by its full path: a bare -lSDL2_mixer would make
# emcc select its own port, which wants a download.
get_filename_component(VONK_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(VONK_WEB_PREFIX "" CACHE PATH "Prefix holding the WebAssembly libraries (scripts/install-web-deps)")
if(NOT VONK_WEB_PREFIX)
  execute_process(COMMAND bash "${VONK_ROOT}/scripts/install-web-deps" --print-prefix
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(VONK_WEB_PREFIX "${found}" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${VONK_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "No WebAssembly libraries in ${VONK_WEB_PREFIX}: run scripts/install-web-deps")
endif()

# An imported target of the prefix's archives, in link order.
function(vonk_web_library target)
  set(archives)
  foreach(name ${ARGN})
    set(archive "${VONK_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${archive}")
      message(FATAL_ERROR "${archive} is missing: run scripts/install-web-deps")
    endif()
    list(APPEND archives "${archive}")
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VONK_WEB_PREFIX}/include;${VONK_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

vonk_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
vonk_web_library(PkgConfig::SQLITE3 sqlite3)
vonk_web_library(PkgConfig::SODIUM sodium)
vonk_web_library(box2d::box2d box2d)
vonk_web_library(fmt::fmt fmt)
# Header-only; the prefix holds copies of Debian's headers.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${VONK_WEB_PREFIX}/include")
# The browser build runs on one thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The program is emitted as .js + .wasm + .data; web/index.html is the page (emcc's own .html
# output crashes in its minifier at -O2). Assets are preloaded into the virtual file system at
# the path the desktop program reads them from.
function(vonk_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['callMain','FS','ENV']"
    "SHELL:-s EXIT_RUNTIME=0"
    # SDL2's audio and main loop call these JS helpers; emcc's own SDL port would pull them
    # in, an SDL2 built from source has to name them (a file: no shell sees the $ names).
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VONK_ROOT}/cmake/web_library_funcs.json"
    -lidbfs.js)
  # The page sits beside the program so the folder is the whole site.
  set(site "${CMAKE_BINARY_DIR}/web")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}")
  foreach(page index.html page.js)
    configure_file("${VONK_ROOT}/web/${page}" "${site}/${page}" COPYONLY)
  endforeach()
endfunction()

# The waits that suspend the program until the browser is done (ASYNCIFY): the next animation
# frame and the decode of art about to be measured or drawn. Only the functions a wait has been
# seen beneath are instrumented (web/asyncify_waits.txt): instrumenting every function that
# might reach one, as emcc would, grows the code by half and slows every call through it.
# VONK_WEB_WAITS_ALL instruments every function and keeps their names, the build
# tests/web/asyncify_waits.js reads the stacks from to write that list (make web-waits).
option(VONK_WEB_WAITS_ALL "Instrument every function for the waits, with names (make web-waits)" OFF)
set(VONK_WEB_WAITS_LIST "${VONK_ROOT}/web/asyncify_waits.txt" CACHE FILEPATH
    "The functions the waits may suspend, one a line (another list tries out the guard)")
function(vonk_web_waits target)
  set(imports "SHELL:-s ASYNCIFY_IMPORTS=['vonk_wait_frame','vonk_art_bounds','vonk_art_draw']")
  target_link_options(${target} PRIVATE "SHELL:-s ASYNCIFY=1" "${imports}"
                      "SHELL:-s ASYNCIFY_STACK_SIZE=65536")
  if(VONK_WEB_WAITS_ALL)
    target_link_options(${target} PRIVATE --profiling-funcs)
    return()
  endif()
  # One name a line, nothing else (emcc reads every line as a name). A function left out
  # that a wait unwinds through traps there (asyncify-asserts: a check of the state after each
  # call of the functions not instrumented) rather than running on as if the call had
  # returned; web/glue/vonk_platform.js names it from the symbol map beside vonk.js.
  set(list "${VONK_WEB_WAITS_LIST}")
  target_link_options(${target} PRIVATE "SHELL:-s ASYNCIFY_ONLY=@${list}"
                      "SHELL:-s BINARYEN_EXTRA_PASSES=--pass-arg=asyncify-asserts"
                      --emit-symbol-map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${list}")
endfunction()
