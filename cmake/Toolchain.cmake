# Compiler launcher and warnings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers need these sloppiness settings to be cached at all.
  set(NUTRICON_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${NUTRICON_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${NUTRICON_LAUNCHER})
endif()

add_compile_options(-Wall -Wextra)
# mold links the programs several times faster than the default linker (tools/setup installs it).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold NUTRICON_LINKER_MOLD)
if(NUTRICON_LINKER_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
# A separate build that finds reads of freed memory and undefined behaviour (tools/test --sanitize).
option(NUTRICON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NUTRICON_SANITIZE)
  # "undefined" leaves out a double cast to an integer it cannot hold; such a cast fails too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  # Under the sanitizers' instrumentation GCC loses track of which alternative a std::variant
  # holds and reports its other members as maybe uninitialized; the other builds keep the check.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
