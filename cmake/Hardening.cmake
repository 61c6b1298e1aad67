# SPDX-License-Identifier: MIT
# Optimised builds (Release, RelWithDebInfo, MinSizeRel: the packaged ones) get the
# hardening a Debian package is built with: the flags dpkg-buildflags gives with every
# hardening feature on, plus any of these features that an older dpkg does not give yet:
#   fortify       -D_FORTIFY_SOURCE=2 (checked string and memory functions)
#   stack         -fstack-protector-strong
#   stack clash   -fstack-clash-protection
#   control flow  -fcf-protection (x86) or -mbranch-protection=standard (arm64)
#   relro, now    -Wl,-z,relro -Wl,-z,now (relocations read-only, bound at start)
#   PIE           position-independent executables
# Debug and sanitizer builds stay as they are: fortify wants optimisation, and the
# sanitizers check more than these flags do.

option(ZORVANE_HARDENING "Build optimised configurations with hardening flags" ON)

if(NOT ZORVANE_HARDENING OR ZORVANE_SANITIZE OR ZORVANE_BUILD_FUZZ)
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# The words of `dpkg-buildflags --get VARIABLE` with every hardening feature on that
# are not there with every one off: only the hardening flags, without -g, -O2 or the
# build path that dpkg-buildflags adds for a package build.
function(zorvane_dpkg_hardening_flags variable out)
    set(words "")
    if(DPKG_BUILDFLAGS_PROGRAM)
        foreach(setting on off)
            if(setting STREQUAL "on")
                set(features "hardening=+all")
            else()
                set(features "hardening=-all")
            endif()
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${features}"
                    ${DPKG_BUILDFLAGS_PROGRAM} --get ${variable}
                OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                set(${out} "" PARENT_SCOPE)
                return()
            endif()
            separate_arguments(words_${setting} UNIX_COMMAND "${flags}")
        endforeach()
        set(words ${words_on})
        if(words_off)
            list(REMOVE_ITEM words ${words_off})
        endif()
    endif()
    set(${out} ${words} PARENT_SCOPE)
endfunction()

find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
zorvane_dpkg_hardening_flags(CPPFLAGS preprocessor_flags)
zorvane_dpkg_hardening_flags(CXXFLAGS compiler_flags)
zorvane_dpkg_hardening_flags(LDFLAGS linker_flags)
list(APPEND compiler_flags ${preprocessor_flags})

# Adds FLAG to LIST when no word of LIST matches PATTERN and the compiler takes it.
macro(zorvane_require_compiler_flag list pattern flag)
    set(present ${${list}})
    list(FILTER present INCLUDE REGEX "${pattern}")
    if(NOT present)
        string(MAKE_C_IDENTIFIER "ZORVANE_HAS${flag}" result)
        check_cxx_compiler_flag("${flag}" ${result})
        if(${result})
            list(APPEND ${list} "${flag}")
        endif()
    endif()
endmacro()

zorvane_require_compiler_flag(compiler_flags "^-D_FORTIFY_SOURCE=" -D_FORTIFY_SOURCE=2)
zorvane_require_compiler_flag(compiler_flags "^-fstack-protector" -fstack-protector-strong)
zorvane_require_compiler_flag(compiler_flags "^-fstack-clash-protection$" -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    zorvane_require_compiler_flag(compiler_flags "^-fcf-protection" -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    zorvane_require_compiler_flag(compiler_flags "^-mbranch-protection=" -mbranch-protection=standard)
endif()

foreach(flag -Wl,-z,relro -Wl,-z,now)
    if(NOT flag IN_LIST linker_flags)
        string(MAKE_C_IDENTIFIER "ZORVANE_HAS${flag}" result)
        check_linker_flag(CXX "${flag}" ${result})
        if(${result})
            list(APPEND linker_flags "${flag}")
        endif()
    endif()
endforeach()

# PIE through CMake rather than the compiler's default, so that it holds everywhere.
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:${compiler_flags}>")
add_link_options("$<${optimised}:${linker_flags}>")
message(STATUS "Hardening of optimised builds: ${compiler_flags} ${linker_flags}")
