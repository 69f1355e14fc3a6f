# cmake -DHOME=<folder> -P fresh_home.cmake: an empty home with a private runtime folder.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/.config ${HOME}/runtime)
file(CHMOD ${HOME}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
