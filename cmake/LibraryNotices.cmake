# cmake -DLICENSES=<prefix>/share/licenses -DINTRO=<text> -DOUTPUT=<file> -P LibraryNotices.cmake
# The Windows zip's and the page's LIBRARIES.txt: the text on the libraries in the programs, then each library's
# licence texts as scripts/windows-libs.sh or web-libs.sh kept them from its Debian source package, headed by
# that package and version; with Windows line endings, which Notepad of any age and every browser show.
file(READ ${INTRO} text)
file(GLOB libraries LIST_DIRECTORIES true ${LICENSES}/*)
list(SORT libraries)
foreach(library IN LISTS libraries)
  get_filename_component(name ${library} NAME)
  file(STRINGS ${library}/SOURCE source)
  string(APPEND text "\n\n==============================================================================\n"
         "${name}, from Debian's source package ${source}\n"
         "==============================================================================\n")
  file(GLOB notices ${library}/*)
  list(SORT notices)
  foreach(notice IN LISTS notices)
    get_filename_component(notice_name ${notice} NAME)
    if(NOT notice_name STREQUAL "SOURCE")
      file(READ ${notice} notice_text)
      string(APPEND text "\n--- ${notice_name} ---\n\n${notice_text}")
    endif()
  endforeach()
endforeach()
string(REGEX REPLACE "[\r\n]+$" "" text "${text}")
string(REGEX REPLACE "\r?\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}\r\n")
