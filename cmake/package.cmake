# The Debian package (cmake --build build --target package): the programs, manual pages,
# completions, desktop entry, icons, MIME type and the Python module under /usr. The runtime
# libraries it needs are found by dpkg-shlibdeps in the programs themselves; the desktop, MIME
# and icon caches are brought up to date by Debian's triggers on the folders it fills.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorlane")
set(CPACK_PACKAGE_CONTACT "Quorlane developers <quorlane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "simulation environment for self-organizing data in distributed information systems")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quorlane simulates a network of up to nine nodes holding data as fragments of clusters,\n\
with per-node demand and a clocked simulation in which two fuzzy decision models per\n\
fragment partition, migrate, combine, replicate and destroy copies of the data.\n\
It holds the desktop program quorlane, the headless runner quorlane-sim, the\n\
experiment runner quorlane-experiment (all cores or Slurm) and the Python module\n\
quorlane.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The Python module is built for this interpreter's version and imports numpy.
if(QUORLANE_BUILD_PYTHON)
  math(EXPR python_next_minor "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}~), python3 (<< ${Python_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-pandas")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-matplotlib, jupyter-nbconvert, slurm-client")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/debian/triggers ${CMAKE_CURRENT_LIST_DIR}/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
