# The office's C++ UNO binding. The com/sun/star headers are not shipped by
# Debian: cppumaker generates them from the office's type libraries.
set(LO_PROGRAM_DIR /usr/lib/libreoffice/program CACHE PATH "LibreOffice program folder")
set(LO_SDK_DIR /usr/lib/libreoffice/sdk CACHE PATH "LibreOffice SDK folder")

find_program(CPPUMAKER cppumaker HINTS ${LO_SDK_DIR}/bin REQUIRED)
set(UNO_GENERATED_DIR ${CMAKE_BINARY_DIR}/uno-headers)
set(UNO_STAMP ${UNO_GENERATED_DIR}/.stamp)
add_custom_command(
  OUTPUT ${UNO_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${UNO_GENERATED_DIR}
  COMMAND ${CPPUMAKER} -O${UNO_GENERATED_DIR} ${LO_PROGRAM_DIR}/types.rdb ${LO_PROGRAM_DIR}/types/offapi.rdb
  COMMAND ${CMAKE_COMMAND} -E touch ${UNO_STAMP}
  DEPENDS ${LO_PROGRAM_DIR}/types.rdb ${LO_PROGRAM_DIR}/types/offapi.rdb
  COMMENT "Generating UNO C++ headers"
  VERBATIM)
add_custom_target(uno_headers DEPENDS ${UNO_STAMP})

add_library(uno INTERFACE)
add_dependencies(uno uno_headers)
target_compile_definitions(uno INTERFACE UNX GCC LINUX CPPU_ENV=gcc3)
target_include_directories(uno SYSTEM INTERFACE /usr/include/libreoffice ${UNO_GENERATED_DIR})
target_link_directories(uno INTERFACE ${LO_SDK_DIR}/lib)
target_link_libraries(uno INTERFACE uno_cppu uno_cppuhelpergcc3 uno_sal uno_salhelpergcc3)
# The UNO libraries are loaded from the office's own folder, in the build tree
# and when installed alike, and from nowhere else (no empty entry, which would
# mean the current folder).
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH ${LO_PROGRAM_DIR})
