# Installing the program as a desktop application, and its Debian package.
include(GNUInstallDirs)
# The package is made from a finished build: installing does not build every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS orlena orlena-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orlena.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orlena.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME orlena)
set(CPACK_PACKAGE_VENDOR "Orlena")
set(CPACK_PACKAGE_CONTACT "Orlena <suporte@orlena.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão de salão de beleza: comandas, caixa, agenda, clientes, estoque e contas")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orlena)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orlena.example")
# The libraries the binaries link are found by dpkg-shlibdeps; what the program only loads at
# run time is named here: the serial port library of the code reader, the Firebird driver of Qt SQL and the engine for local files, gbak for
# backups, the window system plugins, the fonts that receipts and reports need, the icons of the
# ribbon and Qt's Portuguese dialog texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-ibase, libqt6serialport6, libfbclient2, firebird3.0-server-core, firebird3.0-utils, qt6-qpa-plugins, fonts-dejavu-core, tango-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server, cups")
include(CPack)
