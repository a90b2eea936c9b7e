# Gives `target` an include folder that holds only `folder`, reached as <name>/...: its users
# can include its own headers and nothing that lives beside them.
function(popdome_public_headers target name folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
