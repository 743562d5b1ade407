# Makes one manual page from the program's --help and --version in one language, then gzips it as
# Debian's tools do (best, without a name or time in the header). Run by packaging/CMakeLists.txt:
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DLANG=en|ru -DLOCALE=... -DINCLUDE=... -DOUTPUT=x.1
#         [-DLOCPATH=...] -DSOURCE_DATE_EPOCH=... -P manual_page.cmake
# help2man names the sections in the language of its locale; COPYRIGHT it leaves in English in every
# language, so the Russian page's heading is translated here.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{LANG} C.UTF-8)
unset(ENV{LANGUAGE})
# --help and --version open no window, yet the program is run where no display need exist.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
if(LOCPATH)
    set(ENV{LOCPATH} ${LOCPATH})
endif()

execute_process(
    COMMAND ${HELP2MAN} --no-info --section=1 --locale=${LOCALE}
        "--help-option=--lang=${LANG} --help" "--version-option=--lang=${LANG} --version"
        --include ${INCLUDE} --output ${OUTPUT}.made ${PROGRAM}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man could not make ${OUTPUT} from ${PROGRAM} --lang=${LANG} --help")
endif()

file(READ ${OUTPUT}.made page)
if(LANG STREQUAL "ru")
    string(REPLACE "\n.SH COPYRIGHT\n" "\n.SH \"АВТОРСКИЕ ПРАВА\"\n" page "${page}")
endif()
# The copyright and the licence are lines of their own, as --version prints them: filled into one
# paragraph, the unbreakable address would spread the words of the line before it.
string(REGEX MATCH "\n\\.SH (COPYRIGHT|\"АВТОРСКИЕ ПРАВА\")\n" heading "${page}")
if(heading)
    string(FIND "${page}" "${heading}" from)
    string(LENGTH "${heading}" length)
    math(EXPR from "${from} + ${length}")
    string(SUBSTRING "${page}" ${from} -1 rest)
    string(FIND "${rest}" "\n.SH " to)
    string(SUBSTRING "${rest}" 0 ${to} body)
    string(SUBSTRING "${page}" 0 ${from} before)
    string(REPLACE "\n" "\n.br\n" lines "${body}")
    if(to EQUAL -1)
        set(page "${before}${lines}")
    else()
        string(SUBSTRING "${rest}" ${to} -1 after)
        set(page "${before}${lines}${after}")
    endif()
endif()
# No word is hyphenated (an option's name or a file's broken at a line end reads as another), and lines
# are filled flush left, so a long unbreakable name leaves no wide gaps in the line before it.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n.ad l\n" page "${page}")
# A web address or file:// is never hyphenated across a line end: "\%" at a word's start forbids it.
string(REGEX REPLACE "(^|[ \n(])(<?)(https?|file)://" "\\1\\\\%\\2\\3://" page "${page}")
if(page MATCHES "\n\\.SH COPYRIGHT\n" AND NOT LANG STREQUAL "en")
    message(FATAL_ERROR "${OUTPUT} keeps an English heading")
endif()
file(WRITE ${OUTPUT} "${page}")
file(REMOVE ${OUTPUT}.made)

execute_process(COMMAND ${GZIP} -9nkf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
endif()
