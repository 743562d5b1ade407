cmake_minimum_required(VERSION 3.25)

# Fails when a file of a core folder under SOURCE_DIR includes a Qt header, a header of a folder that is
# not below its own, or a header by a "../" path (which would step around the folder rule):
#   canopy <- engine <- flight; engine <- order <- designfile <- disk; engine <- picture;
#   disk, picture, order <- batch; designfile, disk, order, picture <- model; the About texts on their own;
#   the thumbnailer, a program without Qt, on the core up to model and batch; the desktop's files on disk.
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
# The one sanctioned split: CCanopyView declares its design-file and panel-list members in engine/, and
# their bodies live in designfile/CanopyView_PanelSection.cpp and order/CanopyView_PanelList.cpp; engine/
# never calls them, which the whole-archive links beside this script hold.
set(allowed_canopy canopy)
set(allowed_engine canopy engine)
set(allowed_flight canopy engine flight)
set(allowed_order canopy engine order)
set(allowed_designfile canopy engine order designfile)
set(allowed_disk canopy engine order designfile disk)
set(allowed_picture canopy engine order designfile picture)
set(allowed_batch canopy engine order designfile disk picture batch)
set(allowed_model canopy engine order designfile disk picture model)
set(allowed_about about)
set(allowed_desktopfiles canopy engine order designfile disk desktopfiles)
set(allowed_thumbnailer canopy engine order designfile disk picture batch model thumbnailer)
set(core_folders canopy engine flight order designfile disk picture batch model about desktopfiles thumbnailer)
set(project_folders ${core_folders} shell app resources tests)

set(faults "")
foreach(folder IN LISTS core_folders)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
            file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
            if(header MATCHES "^Q[A-Za-z]*(/|$)")
                string(APPEND faults "  ${where}: includes the Qt header <${header}>\n")
            elseif(header MATCHES "(^|/)\\.\\./")
                string(APPEND faults "  ${where}: includes ${header} by a \"../\" path\n")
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
    message(FATAL_ERROR "Nothing below shell/ may include Qt or a higher layer:\n${faults}")
endif()
