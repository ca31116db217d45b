# Removes the coverage counts of earlier runs below DIR, so that a run counts
# only itself and a rebuilt program never meets counts of its old self.
file(GLOB_RECURSE counts ${DIR}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
