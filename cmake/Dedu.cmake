# Helpers shared by the folders' CMakeLists: one static library per folder, one test
# executable per test folder.

# dedu_folder_library(<target> [RECURSE] [DEPS <targets...>])
# Builds every .cpp of the current folder into a static library whose headers are included as
# "<folder>/<File>.h" from the repository root. With RECURSE the job folders beneath it belong
# to the same library ("<folder>/<job>/<File>.h"); without it sub-folders are libraries of their
# own.
function(dedu_folder_library target)
    cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
        # A program's own entry point stays out of the library.
        list(FILTER sources EXCLUDE REGEX "/main/[^/]*\\.cpp$")
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# dedu_test_folder(<name> [RECURSE] DEPS <targets...>)
# Files ending in _test.cpp form "<name>_tests" (label unit, no display needed); files ending
# in _guitest.cpp form "<name>_guitests" (label gui, run under Xvfb). Any other .cpp of the folder
# (not a _proctest.cpp, which is a program of its own) holds cases or fixtures that several test
# files share; it is compiled once and linked into both programs. With RECURSE the job folders
# beneath, which mirror the source folder's, belong to the same programs.
function(dedu_test_folder name)
    cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
    include(GoogleTest)
    if(ARG_RECURSE)
        file(GLOB_RECURSE shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    else()
        file(GLOB shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    list(FILTER shared EXCLUDE REGEX "_(test|guitest|proctest)\\.cpp$")
    if(shared)
        add_library(${name}_testshared OBJECT ${shared})
        target_include_directories(${name}_testshared PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${name}_testshared PUBLIC ${ARG_DEPS} dedu_testsupport GTest::gtest GTest::gmock)
        # Private: a test program that also links another folder's shared cases keeps its own
        # fixtures folder.
        target_compile_definitions(${name}_testshared PRIVATE
            DEDU_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    endif()
    foreach(kind test guitest)
        if(ARG_RECURSE)
            file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_${kind}.cpp)
        else()
            file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_${kind}.cpp)
        endif()
        if(NOT sources)
            continue()
        endif()
        if(kind STREQUAL "test")
            set(exe ${name}_tests)
            set(label unit)
            set(lock "")
        else()
            set(exe ${name}_guitests)
            set(label gui)
            # One X server and one pointer for all: display tests run one at a time.
            set(lock display)
        endif()
        add_executable(${exe} ${sources})
        target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${exe} PRIVATE ${ARG_DEPS} dedu_testsupport dedu_testmain GTest::gtest
                              GTest::gmock)
        if(shared)
            target_link_libraries(${exe} PRIVATE ${name}_testshared)
        endif()
        target_compile_definitions(${exe} PRIVATE
            DEDU_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
        gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES LABELS ${label} TIMEOUT 300 RESOURCE_LOCK "${lock}")
    endforeach()
endfunction()

# dedu_benchmark(<name> <source> DEPS <targets...>)
function(dedu_benchmark name source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(bench_${name} ${source})
    target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/bench)
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
