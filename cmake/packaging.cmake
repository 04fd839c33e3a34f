# The Debian package: `cpack -G DEB` in the build tree writes vin-decoder_<version>_<arch>.deb
# with what `cmake --install` puts under the prefix. Its dependencies are computed from the
# binaries by dpkg-shlibdeps (package dpkg-dev), never listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vin-decoder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Команда «Расшифровка VIN»")
set(CPACK_PACKAGE_CONTACT "Команда «Расшифровка VIN» <support@vin-decoder.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "расшифровка VIN-номеров автомобилей двенадцати марок")
set(CPACK_PACKAGE_DESCRIPTION
    "Программа показывает, что означают знаки идентификационного номера\n"
    "автомобиля (VIN): модель, тип, код изготовителя, тип топлива, количество\n"
    "дверей, год выпуска, годы выпуска модели, страну или мировой индекс\n"
    "изготовителя, сборочный завод и текущий номер изделия. Марки: Audi, BMW,\n"
    "Lada, Mercedes Benz, Nissan, Opel, Seat, Skoda, Toyota, Volkswagen, Volvo\n"
    "и JEEP. Для JEEP проверяется контрольная цифра.\n"
    "\n"
    "В пакете программа с окном (vin) и программа для командной строки\n"
    "(vindecode), которая расшифровывает списки номеров в текст или JSON.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
# strip keeps the compiler's notes in .comment; Debian's packaging removes them, and so does
# this script, on the staged files.
set(CPACK_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/remove-comments.cmake)

# The licence (MIT) and the changelog, where Debian keeps them: /usr/share/doc/vin-decoder/ holds
# a machine-readable copyright file made from LICENSE and changelog.gz.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)
set(VIN_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(VIN_HOMEPAGE "http://www.vin-decoder.example")
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: not the MIT licence with one copyright line")
endif()
set(VIN_COPYRIGHT "${CMAKE_MATCH_1}")
# A paragraph of the copyright format: every line after one blank, an empty line as " .".
string(REPLACE "\n\n" "\n.\n" text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " text "${text}")
set(VIN_LICENSE_TEXT " ${text}")
set(doc ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${doc}/changelog @ONLY)
add_custom_command(OUTPUT ${doc}/changelog.gz
  COMMAND ${GZIP} -9 -n -c ${doc}/changelog > ${doc}/changelog.gz
  DEPENDS ${doc}/changelog
  VERBATIM)
add_custom_target(packagedocs ALL DEPENDS ${doc}/changelog.gz)
install(FILES ${doc}/copyright ${doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vin-decoder)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VIN_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
