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

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.vin-decoder.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
