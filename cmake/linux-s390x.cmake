# Linux on IBM Z (s390x): 64-bit and big-endian, so the readers' byte order
# is tested on a machine whose order is not the usual one.
set(cross_processor s390x)
set(cross_triple s390x-linux-gnu)
set(cross_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
