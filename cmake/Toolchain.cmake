find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

if(ZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code builds warning-free; third-party headers come in as system headers.
# Designated initialisers that leave defaulted record fields out are how records are written.
set(ZEL_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# The Boost.Beast and record-table sources take 1-1.5 GB each to compile; on a machine
# with many cores and little memory a full parallel build would be killed. Compile
# jobs are capped at one per 1.5 GB of memory (never more than the cores).
cmake_host_system_information(RESULT ZEL_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
cmake_host_system_information(RESULT ZEL_CORES QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR ZEL_COMPILE_JOBS "${ZEL_MEMORY_MB} / 1536")
if(ZEL_COMPILE_JOBS LESS 1)
  set(ZEL_COMPILE_JOBS 1)
elseif(ZEL_COMPILE_JOBS GREATER ZEL_CORES)
  set(ZEL_COMPILE_JOBS ${ZEL_CORES})
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zel_compile=${ZEL_COMPILE_JOBS})
set(CMAKE_JOB_POOL_COMPILE zel_compile)
# The network sources (Boost.Beast with TLS, the command variant visited whole) take
# 3 GB each even with line tables only: they get a pool of their own.
math(EXPR ZEL_HEAVY_JOBS "${ZEL_MEMORY_MB} / 3584")
if(ZEL_HEAVY_JOBS LESS 1)
  set(ZEL_HEAVY_JOBS 1)
elseif(ZEL_HEAVY_JOBS GREATER ZEL_COMPILE_JOBS)
  set(ZEL_HEAVY_JOBS ${ZEL_COMPILE_JOBS})
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zel_heavy=${ZEL_HEAVY_JOBS})
