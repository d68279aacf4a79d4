# Makes the explorer page, one self-contained file: replaces each placeholder
# of TEMPLATE by the file named below, and writes PAGE.
#   cmake -DPAGE=... -DTEMPLATE=... -DMAP_STYLE=... -DSTYLE=... -DSCRIPT=... -DRENDERER=...
#         -DMODEL=... -DCHARTS=... -DCHARTS_STYLE=... -DABOUT=... -P inline_page.cmake
file(READ "${TEMPLATE}" page)
foreach(part ABOUT CHARTS_STYLE MAP_STYLE STYLE CHARTS MODEL RENDERER SCRIPT)
  file(READ "${${part}}" text)
  # Inside a <style> or <script> element nothing may close it early.
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" script_end)
  string(FIND "${lower}" "</style" style_end)
  if(NOT script_end EQUAL -1 OR NOT style_end EQUAL -1)
    message(FATAL_ERROR "${${part}} holds a closing tag and cannot be inlined")
  endif()
  string(FIND "${page}" "@${part}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no @${part}@")
  endif()
  string(REPLACE "@${part}@" "${text}" page "${page}")
endforeach()
file(WRITE "${PAGE}.tmp" "${page}")
file(RENAME "${PAGE}.tmp" "${PAGE}")
