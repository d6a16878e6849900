# The Debian package (scripts/package, or `cpack` in the build folder): what `cmake --install`
# puts in place, under /usr. Library dependencies come from the programs and the address-book
# module themselves (dpkg-shlibdeps); what they load at run time without linking it (the QML
# modules, libcurl for the first request, a font for Chinese) is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dialbridge)
set(CPACK_PACKAGE_VENDOR "Dialbridge")
set(CPACK_PACKAGE_CONTACT "Dialbridge developers <dialbridge@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for a telephone conference-bridge service")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Participants keep their meeting codes and join a conference by dial-in or call-back. Hosts\n"
  "book conferences, invite people and control a live conference. Includes a stand-in gateway\n"
  "with demo data (dialbridge-gateway), which the app starts itself when given no gateway.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcurl4, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qt-labs-folderlistmodel, qml6-module-qtqml-workerscript, libqt6svg6, fonts-noto-cjk | fonts-wqy-microhei")
# libsecret is loaded on first use (remembered passwords go to the keyring through it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
set(CPACK_STRIP_FILES ON)
include(CPack)
