# cmake-format's settings for every CMakeLists.txt and *.cmake of the tree;
# CI fails when `cmake-format --check` would change one.
with section("format"):
    line_width = 100
    tab_size = 2
    dangle_parens = False
with section("markup"):
    enable_markup = False
