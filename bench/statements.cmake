# The statements benchmark program, added to a build of the whole project
# without touching its CMakeLists (bench/statements.sh does this):
#   cmake -S . -B build-bench -DRANK_TESTS=OFF \
#         -DCMAKE_PROJECT_rankvendedores_INCLUDE=$PWD/bench/statements.cmake
# Included at the end of the top project() call; the libraries it links are
# defined later in the same configure run.
add_executable(bench-statements ${CMAKE_CURRENT_LIST_DIR}/statements.cpp)
target_link_libraries(bench-statements PRIVATE rank_ranking rank_db rank_config Qt6::Core)
