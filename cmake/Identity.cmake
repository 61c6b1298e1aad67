# SPDX-License-Identifier: MIT
# Who the project is and where it lives: set these once, and the program, its
# packages, its desktop entry and its documents all follow.
set(ZORVANE_DISPLAY_NAME "Zorvane")
set(ZORVANE_APP_ID "org.example.zorvane")
set(ZORVANE_HOME_PAGE "https://zorvane.example.org/")
# The home page as the status bar and the about box show it.
set(ZORVANE_HOME_PAGE_CAPTION "zorvane.example.org")
set(ZORVANE_SUPPORT_ADDRESS "support@zorvane.example.org")
# Who makes it: the copyright holder, the AppStream developer and the packages' maintainer.
set(ZORVANE_DEVELOPERS "Zorvane developers")
set(ZORVANE_MAINTAINER "${ZORVANE_DEVELOPERS} <${ZORVANE_SUPPORT_ADDRESS}>")
set(ZORVANE_BUG_TRACKER "https://zorvane.example.org/issues")
set(ZORVANE_SOURCE_URL "https://zorvane.example.org/source")
