# cmake -DSOURCE=<content/site> -DTYPES=<WUBTYPES table> -DDEMO=<demo installation> -DOUT=<site data>
#       -DSTAMP=<file touched when done> -P AssembleSite.cmake
# Copies the site's pages and, for every character type of the table, its game picture as
# "GamePics/<DIRNAME>/GamePic.gif" and its picture as "typePics/pic<DIRNAME>.gif" (the type's own
# pic<DIRNAME>.gif when it has one, else its game picture).
file(REMOVE_RECURSE ${OUT})
file(COPY ${SOURCE}/ DESTINATION ${OUT})

file(STRINGS ${TYPES} rows)
list(POP_FRONT rows) # the header line
foreach(row IN LISTS rows)
    string(REPLACE "\"" "" row "${row}")
    string(REPLACE "," ";" fields "${row}")
    list(GET fields 3 dirname)
    string(REPLACE "\\" "/" dirname "${dirname}")
    if(dirname STREQUAL "" OR dirname MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${dirname}")
        message(FATAL_ERROR "AssembleSite: the type folder \"${dirname}\" is not below the installation")
    endif()
    set(game_picture ${DEMO}/${dirname}/GamePic.gif)
    if(NOT EXISTS ${game_picture})
        message(FATAL_ERROR "AssembleSite: ${game_picture} is missing")
    endif()
    file(MAKE_DIRECTORY ${OUT}/GamePics/${dirname} ${OUT}/typePics)
    file(COPY_FILE ${game_picture} ${OUT}/GamePics/${dirname}/GamePic.gif)
    set(type_picture ${DEMO}/${dirname}/pic${dirname}.gif)
    if(NOT EXISTS ${type_picture})
        set(type_picture ${game_picture})
    endif()
    file(COPY_FILE ${type_picture} ${OUT}/typePics/pic${dirname}.gif)
endforeach()
file(TOUCH ${STAMP})
