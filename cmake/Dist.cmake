# The source tarball of this version, made from the checkout's files:
#   cmake --build build --target dist     # build/korbello-<version>.tar.gz
add_custom_target(dist
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/dist.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
    ${KORBELLO_VERSION} ${KORBELLO_VERSION_DATE}
  COMMENT "Making korbello-${KORBELLO_VERSION}.tar.gz"
  VERBATIM)
