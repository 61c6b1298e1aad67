# SPDX-License-Identifier: MIT
# `cpack -G DEB` in the build folder makes two packages from one build, with the library
# dependencies found by dpkg-shlibdeps:
#   zorvane-cli_<version>_<arch>.deb  the engine and the command line (component "cli"),
#                                     which needs no Qt, X or Wayland
#   zorvane_<version>_<arch>.deb      the desktop program (component "desktop"), which
#                                     stands alone and recommends zorvane-cli
#   zorvane-data_<version>_all.deb    the word lists of the rule for sealed passwords
#                                     (component "data"), which both need

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ZORVANE_DEVELOPERS}")
set(CPACK_PACKAGE_CONTACT "${ZORVANE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Strips the programs; InstallProgram.cmake drops their .comment sections too.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli data)
if(ZORVANE_BUILD_GUI)
    list(APPEND CPACK_COMPONENTS_ALL desktop)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE zorvane)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVANE_HOME_PAGE}")
# Library packages (libsodium, libpng, libjpeg-turbo) come from the linked libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The same paragraph stands in both Descriptions: what each format protects.
set(formats_paragraph
    "A sealed secret (the default of zorvane-cli, an option of the desktop
program) is encrypted with XChaCha20-Poly1305 under a key that Argon2id
derives from its password: its contents and its name stay unreadable, its
size shows only roughly, and any change to it is detected. A sealing
password has 13 to 256 characters and is refused when it is easy to guess;
a generated passphrase is offered instead. The ordinary format (the
desktop program's default, zorvane-cli --ordinary) only keeps casual eyes
out: its cipher is a simple repeating-key XOR. Either way, anyone who
knows where to look can see that a file carries hidden data and can strip
it.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME zorvane-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "zorvane-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "hide a file inside a picture or sound file, from the command line
zorvane-cli hides one file, the secret, inside a picture or sound file,
the carrier (BMP, JPEG, GIF or WAV), so that the carrier still opens in
its usual viewer or player. It can also unhide the secret, change its
password, and clean a carrier back to its original bytes. It reads
passwords from the terminal, a file or standard input, writes to standard
output when asked, and tells the outcome by its exit status, for scripts
and pipelines.
.
${formats_paragraph}
.
This package holds zorvane-cli, its manual page and its bash completion;
the desktop program is in the package zorvane.")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME zorvane)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION utils)
# The window needs Qt's platform plugins, which no linked library names; a Wayland
# session needs the Wayland one.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "qt6-qpa-plugins, zorvane-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "qt6-wayland, zorvane-cli (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
    "hide a file inside a picture or sound file (desktop program)
Zorvane hides one file, the secret, inside a picture or sound file, the
carrier (BMP, JPEG, GIF or WAV), so that the carrier still opens in its
usual viewer or player. It can also unhide the secret, change its
password, and clean a carrier back to its original bytes, each as a few
steps in one window, and logs every step in its Messages Report.
.
${formats_paragraph}
.
This package holds the Qt desktop program zorvane with its help; the
command-line front end over the same engine is in the package zorvane-cli.")

# Directories in the packages are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_DATA_PACKAGE_NAME zorvane-data)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_DESCRIPTION
    "word lists for zorvane and zorvane-cli
Common passwords, words and names of many languages and the keyboard
layouts that the rule for sealing passwords of zorvane and zorvane-cli
guesses with, so that it refuses a password a guesser would try early.
They come from the zxcvbn-ts language packs.")

include(CPack)
