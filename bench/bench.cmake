# Every benchmark program, added to a build of the whole project without
# touching its CMakeLists (bench/run does this):
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DRANK_TESTS=OFF \
#         -DCMAKE_PROJECT_rankvendedores_INCLUDE=$PWD/bench/bench.cmake
# Included at the end of the top project() call; the libraries it links are
# defined later in the same configure run.
include(${CMAKE_CURRENT_LIST_DIR}/statements.cmake)

# The refresh of the ranking gadget against its bare statements.
add_executable(bench-refresh ${CMAKE_CURRENT_LIST_DIR}/refresh.cpp)
target_link_libraries(bench-refresh PRIVATE rank_ranking rank_gadgets rank_db rank_config Qt6::Widgets)

# An outside X client that times the first filled picture of the gadget and
# counts the moves of its frame.
find_package(X11 REQUIRED)
add_executable(bench-xwatch ${CMAKE_CURRENT_LIST_DIR}/xwatch.cpp)
target_link_libraries(bench-xwatch PRIVATE X11::X11 X11::Xext X11::Xtst)
