# The kit's modules, each written once here; the programs installed, their manual pages and
# version tests, both shell completions, the launcher's rows and its help line, and the install
# journey's programs are made from this list, and a test holds the README's lists of installed
# programs to it. A new module adds its qmw_module line, in the row the launcher shows it.
#
#   PROGRAM    the program a builder starts (bin/), with its manual page man/<PROGRAM>.1
#   KEY LINE   the launcher's key and the menu row it shows, in COLOUR (the 16 colours' number)
#   NOUN       the word the launcher's help line gives the key
#   EXTENSION  the server file the module reads and writes, as the completion offers it
#   WORK_FILE  the name form of the module's work files: the prefix before the zone number
#   MAN        the manual page
set(QMW_MODULES)
macro(qmw_module program)
  cmake_parse_arguments(qmw_m "" "KEY;LINE;COLOUR;NOUN;EXTENSION;WORK_FILE;MAN" "" ${ARGN})
  foreach(field KEY LINE COLOUR NOUN EXTENSION WORK_FILE MAN)
    if("${qmw_m_${field}}" STREQUAL "")
      message(FATAL_ERROR "cmake/modules.cmake: ${program} gives no ${field}")
    endif()
    set(QMW_MODULE_${program}_${field} "${qmw_m_${field}}")
  endforeach()
  list(APPEND QMW_MODULES ${program})
endmacro()

qmw_module(wqmw KEY W LINE "W)orld Quillmere" COLOUR 3 NOUN world
  EXTENSION wld WORK_FILE wld MAN man/wqmw.1)
qmw_module(oqmw KEY O LINE "O)bject Quillmere" COLOUR 3 NOUN object
  EXTENSION obj WORK_FILE zone MAN man/oqmw.1)
qmw_module(zqmw KEY Z LINE "Z)one Quillmere" COLOUR 3 NOUN zone
  EXTENSION zon WORK_FILE zon MAN man/zqmw.1)
qmw_module(mqmw KEY M LINE "M)obile Quillmere" COLOUR 3 NOUN mobile
  EXTENSION mob WORK_FILE mob MAN man/mqmw.1)
qmw_module(sqmw KEY S LINE "S)hop Quillmere" COLOUR 3 NOUN shop
  EXTENSION shp WORK_FILE shp MAN man/sqmw.1)

# The programs a builder starts: the launcher, then the modules.
set(QMW_USER_PROGRAMS qmw ${QMW_MODULES})

# The launcher's rows and help line, as a header of its own in the build tree.
function(qmw_write_module_header path)
  set(rows "")
  set(keys "")
  foreach(program IN LISTS QMW_MODULES)
    set(key ${QMW_MODULE_${program}_KEY})
    string(APPEND rows "    {\"${key}\", \"${QMW_MODULE_${program}_LINE}\", "
                       "${QMW_MODULE_${program}_COLOUR}, \"${program}.pbc\", \"${program}.pbc /SLOW\"},\n")
    if(keys STREQUAL "")
      string(APPEND keys "${key} the ${QMW_MODULE_${program}_NOUN} module")
    else()
      string(APPEND keys ", ${key} ${QMW_MODULE_${program}_NOUN}")
    endif()
  endforeach()
  list(LENGTH QMW_MODULES count)
  file(CONFIGURE OUTPUT ${path} CONTENT
"// Made by CMake from cmake/modules.cmake: edit the list there, not this file.
#pragma once

#include <array>
#include <string_view>

namespace qm {

struct ModuleRow {
  std::string_view key;
  std::string_view line;
  int color;
  // The program file the key chains to, and the beta build's target with the slow switch.
  std::string_view programFile;
  std::string_view betaSlowTarget;
};

inline constexpr std::array<ModuleRow, ${count}> kModuleRows{{
${rows}}};

// The keys as the launcher's --help names them.
inline constexpr std::string_view kModuleKeys = \"${keys}\";

}  // namespace qm
" @ONLY)
endfunction()

# The completions: bash's program-to-kind table and both files' program lists.
function(qmw_write_completions dir)
  set(kinds "")
  foreach(program IN LISTS QMW_MODULES)
    string(APPEND kinds "    ${program}) echo ${QMW_MODULE_${program}_EXTENSION} ;;\n")
  endforeach()
  string(STRIP "${kinds}" QMW_COMPLETION_KINDS)
  list(JOIN QMW_USER_PROGRAMS " " QMW_COMPLETION_PROGRAMS)
  configure_file(${CMAKE_SOURCE_DIR}/completion/quillmere.bash.in ${dir}/quillmere.bash @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/completion/_quillmere.in ${dir}/_quillmere @ONLY)
endfunction()
