# What a developer's build puts into everything it compiles: the sanitizers,
# or libFuzzer's coverage for the fuzz targets. Neither is in a user's build.
if(RECTWORLD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(RECTWORLD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
