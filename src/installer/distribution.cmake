# Makes the two distribution disks as folders: OUT/disk1 holds install and
# TAV.PG1 (the shell, its launcher and its overlay), OUT/disk2 holds TAV.PG2 (the help file
# and the demo files). The archives are written by tav_mkdisk (PACKER):
# version 1.0 members, shrunk where that makes them smaller.
# Inputs: OUT, PACKER, INSTALLER, TAV, LAUNCH, OVR, HLP, DEMO (any but OUT, PACKER and
# INSTALLER may be missing; what exists is packed and the rest named).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/disk1 ${OUT}/disk2 ${OUT}/stage1 ${OUT}/stage2)

function(stage from stage_dir name)
  if(from AND EXISTS ${from})
    file(COPY_FILE ${from} ${stage_dir}/${name})
  else()
    message(WARNING "distribution: ${name} is not built, the disks go without it")
  endif()
endfunction()

stage("${TAV}" ${OUT}/stage1 TAV)
stage("${LAUNCH}" ${OUT}/stage1 tav-launch)
stage("${OVR}" ${OUT}/stage1 TAV.OVR)
stage("${HLP}" ${OUT}/stage2 TAV.HLP)
if(DEMO AND IS_DIRECTORY ${DEMO})
  file(GLOB demo_files LIST_DIRECTORIES false ${DEMO}/*)
  foreach(f ${demo_files})
    get_filename_component(name ${f} NAME)
    string(TOUPPER ${name} upper)
    if(NOT name MATCHES "^\\." AND NOT upper MATCHES "^(TAV|TAV\\.OVR|TAV\\.HLP)$")
      file(COPY_FILE ${f} ${OUT}/stage2/${name})
    endif()
  endforeach()
else()
  message(WARNING "distribution: no demo files in ${DEMO}")
endif()

foreach(disk 1 2)
  file(GLOB members RELATIVE ${OUT}/stage${disk} ${OUT}/stage${disk}/*)
  if(NOT members)
    message(FATAL_ERROR "distribution: nothing to put on disk ${disk}")
  endif()
  list(SORT members)
  execute_process(COMMAND ${PACKER} ${OUT}/disk${disk}/TAV.PG${disk} ${members}
                  WORKING_DIRECTORY ${OUT}/stage${disk} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "distribution: packing TAV.PG${disk} failed")
  endif()
  file(REMOVE_RECURSE ${OUT}/stage${disk})
endforeach()
file(COPY_FILE ${INSTALLER} ${OUT}/disk1/install)
file(CHMOD ${OUT}/disk1/install PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
message(STATUS "distribution: ${OUT}/disk1 and ${OUT}/disk2")
