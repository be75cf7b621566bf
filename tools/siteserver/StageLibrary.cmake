# cmake -DCONTENT=<content> -DLIBRARY=<tools/siteserver/library> -DSTAGE=<folder> -P StageLibrary.cmake
# Lays out the server's own character types as a content folder of their own, in the form the demo
# installation's generator reads: the installation's schema, stylesheet and missing-character look,
# with the library's tables, designs, type folders and series settings.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/site)
file(COPY_FILE ${CONTENT}/schema.ini ${STAGE}/schema.ini)
file(COPY_FILE ${CONTENT}/site/pages.css ${STAGE}/site/pages.css)
file(COPY ${CONTENT}/MissingWub DESTINATION ${STAGE})
file(COPY ${LIBRARY}/ DESTINATION ${STAGE})
