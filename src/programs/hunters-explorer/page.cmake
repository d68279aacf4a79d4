# The WebAssembly build of the explorer: the model with its bindings, made
# into one JavaScript file that carries its WebAssembly inside (so that the
# page opens from disk), then inlined with the charting library, the map's
# renderer and the page's own script and style into hunters-explorer.html.

add_executable(hunters_explorer_model bindings.cpp)
target_link_libraries(hunters_explorer_model PRIVATE hunters_explorer hunters_warnings)
target_link_options(hunters_explorer_model PRIVATE
  --bind -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=Hunters
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,node -sFILESYSTEM=0)
set_target_properties(hunters_explorer_model PROPERTIES SUFFIX .js)

# The charting library and the markdown renderer: the versions of the
# lockfile, installed by npm at build time, never kept in the tree.
find_program(NPM_EXECUTABLE npm REQUIRED)
set(npm_dir ${CMAKE_CURRENT_BINARY_DIR}/npm)
set(uplot ${npm_dir}/node_modules/uplot/dist)
add_custom_command(
  OUTPUT ${uplot}/uPlot.iife.min.js ${uplot}/uPlot.min.css ${npm_dir}/node_modules/marked/lib/marked.esm.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/package.json
          ${CMAKE_CURRENT_SOURCE_DIR}/package-lock.json ${npm_dir}
  COMMAND ${NPM_EXECUTABLE} ci --no-audit --no-fund --ignore-scripts --loglevel=error
  WORKING_DIRECTORY ${npm_dir}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/package.json ${CMAKE_CURRENT_SOURCE_DIR}/package-lock.json
  COMMENT "npm ci: the explorer's charting library and markdown renderer")

# The About panel: docs/model.md as HTML, rendered when the page is built.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
set(marked ${npm_dir}/node_modules/marked/lib/marked.esm.js)
set(model_doc ${PROJECT_SOURCE_DIR}/docs/model.md)
set(about ${CMAKE_CURRENT_BINARY_DIR}/about.html)
add_custom_command(
  OUTPUT ${about}
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/render_about.mjs ${marked} ${model_doc} ${about}
  DEPENDS ${marked} ${model_doc} ${CMAKE_CURRENT_SOURCE_DIR}/render_about.mjs
  COMMENT "Rendering docs/model.md for the explorer's About panel")

set(assets ${CMAKE_CURRENT_SOURCE_DIR}/assets)
set(renderer ${PROJECT_SOURCE_DIR}/src/page/assets/map_view.js)
set(map_style ${PROJECT_SOURCE_DIR}/src/page/assets/map_view.css)
set(page ${CMAKE_BINARY_DIR}/hunters-explorer.html)
add_custom_command(
  OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DTEMPLATE=${assets}/explorer.html
          -DMAP_STYLE=${map_style} -DSTYLE=${assets}/explorer.css -DSCRIPT=${assets}/explorer.js -DRENDERER=${renderer}
          -DMODEL=$<TARGET_FILE:hunters_explorer_model> -DCHARTS=${uplot}/uPlot.iife.min.js
          -DCHARTS_STYLE=${uplot}/uPlot.min.css -DABOUT=${about} -P ${CMAKE_CURRENT_SOURCE_DIR}/inline_page.cmake
  DEPENDS hunters_explorer_model ${assets}/explorer.html ${assets}/explorer.css
          ${assets}/explorer.js ${renderer} ${map_style} ${uplot}/uPlot.iife.min.js ${uplot}/uPlot.min.css
          ${about} ${CMAKE_CURRENT_SOURCE_DIR}/inline_page.cmake
  COMMENT "Inlining hunters-explorer.html")
add_custom_target(hunters_explorer_page ALL DEPENDS ${page})
