cofferly_resource_sources(${CMAKE_CURRENT_LIST_DIR}/cofferly.rc)
