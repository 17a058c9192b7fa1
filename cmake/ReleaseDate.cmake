# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release date (OCEAN_GULFS_RELEASE_DATE, YYYY-MM-DD) as the texts that name it write it:
# OCEAN_GULFS_RELEASE_EPOCH (its midnight, UTC, in seconds since 1970) and
# OCEAN_GULFS_RELEASE_RFC2822 (as a Debian changelog dates an entry).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched
    "${OCEAN_GULFS_RELEASE_DATE}")
if(NOT matched)
    message(FATAL_ERROR "OCEAN_GULFS_RELEASE_DATE is not YYYY-MM-DD: ${OCEAN_GULFS_RELEASE_DATE}")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
# Days since 1970-01-01 of a date in the Gregorian calendar (years from 1970 on).
if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted "${month} + 9")
else()
    math(EXPR shifted "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${shifted} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR OCEAN_GULFS_RELEASE_EPOCH "(${era} * 146097 + ${day_of_era} - 719468) * 86400")

# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set, and so this date. It is put back
# as it was, unset if it was: an empty one makes clang (emscripten's) refuse to compile, and so
# every check Qt's packages make at configure time fail.
unset(saved_epoch)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${OCEAN_GULFS_RELEASE_EPOCH}")
string(TIMESTAMP OCEAN_GULFS_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP check "%Y-%m-%d" UTC)
if(DEFINED saved_epoch)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
else()
    unset(ENV{SOURCE_DATE_EPOCH})
endif()
if(NOT check STREQUAL OCEAN_GULFS_RELEASE_DATE)
    message(FATAL_ERROR "release date ${OCEAN_GULFS_RELEASE_DATE} came out as ${check}")
endif()
