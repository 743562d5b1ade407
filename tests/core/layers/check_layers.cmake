cmake_minimum_required(VERSION 3.25)

# Fails when a file of a core folder under SOURCE_DIR includes a Qt header, or a header of a folder that
# is not below its own: canopy <- engine <- order <- design <- window, engine <- flight, and the About
# texts on their own.
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
set(allowed_canopy canopy)
set(allowed_engine canopy engine)
set(allowed_flight canopy engine flight)
set(allowed_order canopy engine order)
set(allowed_design canopy engine order design)
set(allowed_window canopy engine order design window)
set(allowed_about about)
set(project_folders canopy engine flight order design window about app resources tests)

set(faults "")
foreach(folder canopy engine flight order design window about)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
            file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
            if(header MATCHES "^Q[A-Za-z]*(/|$)")
                string(APPEND faults "  ${where}: includes the Qt header <${header}>\n")
            elseif(header MATCHES "^([a-z]+)/")
                set(top "${CMAKE_MATCH_1}")
                if(top IN_LIST project_folders AND NOT top IN_LIST allowed_${folder})
                    string(APPEND faults "  ${where}: includes ${header}, which is not below ${folder}/\n")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Nothing below app/ may include Qt or a higher layer:\n${faults}")
endif()
