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

# Coverage for libFuzzer over every library, with the sanitizers that turn a fault into a crash.
if(ZEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code builds warning-free; third-party headers come in as system headers.
# Designated initialisers that leave defaulted record fields out are how records are written.
set(ZEL_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# A Ninja pool of one compile job per `mb_per_job` of memory, at least one, at most `most`;
# its depth is left in `${name}_DEPTH`.
# Pools are sized by the memory free when the build is configured, so several builds
# sharing one machine do not each plan for all of it.
cmake_host_system_information(RESULT ZEL_MEMORY_MB QUERY AVAILABLE_PHYSICAL_MEMORY)
cmake_host_system_information(RESULT ZEL_CORES QUERY NUMBER_OF_LOGICAL_CORES)
function(zel_job_pool name mb_per_job most)
  math(EXPR depth "${ZEL_MEMORY_MB} / ${mb_per_job}")
  if(depth LESS 1)
    set(depth 1)
  elseif(depth GREATER most)
    set(depth ${most})
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS ${name}=${depth})
  set(${name}_DEPTH ${depth} PARENT_SCOPE)
endfunction()

# Most sources take under 1.5 GB to compile; on a machine with many cores and little
# memory a full parallel build would be killed.
zel_job_pool(zel_compile 1536 ${ZEL_CORES})
set(CMAKE_JOB_POOL_COMPILE zel_compile)
# The network sources (Boost.Beast with TLS, the command variant visited whole) take
# 3 GB each even with line tables only: they get a pool of their own.
zel_job_pool(zel_heavy 3584 ${zel_compile_DEPTH})

# Line tables are enough for backtraces and profiles; full debug info made every
# build folder over ten gigabytes. Even line tables name every function, and the
# record readers' template names run to 300 MB of strings per network source:
# compressed (zlib, which debuggers and profilers read) they take a twelfth of it.
# Debug builds keep full information.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -gz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -gz -DNDEBUG")
add_link_options($<$<CONFIG:RelWithDebInfo>:-Wl,--compress-debug-sections=zlib>)
