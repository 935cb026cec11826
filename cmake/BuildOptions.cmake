# Build options as targets: every product and test target links
# korbello_options. A target that must not carry an option links only the
# part it may have (the virtual card plugin, loaded into programs that are
# not sanitized, links korbello_warnings alone).

add_library(korbello_warnings INTERFACE)
target_compile_options(korbello_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(KORBELLO_WERROR)
  target_compile_options(korbello_warnings INTERFACE -Werror)
endif()

add_library(korbello_sanitizers INTERFACE)
if(KORBELLO_SANITIZE)
  set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(korbello_sanitizers INTERFACE ${flags})
  target_link_options(korbello_sanitizers INTERFACE ${flags})
endif()

add_library(korbello_options INTERFACE)
target_link_libraries(korbello_options INTERFACE korbello_warnings korbello_sanitizers)
