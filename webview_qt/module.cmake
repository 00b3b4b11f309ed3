# The module itself, the one piece linked with Qt WebEngine, loaded with QPluginLoader
# the first time a web view is needed.
add_library(pelk_webview_qt MODULE
  qt_web_view.h
  module/channel_scripts.h module/channel_scripts.cpp
  module/qt_engine_view.h module/qt_engine_view.cpp
  module/qt_web_view_module.h module/qt_web_view_module.cpp)
target_include_directories(pelk_webview_qt PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(pelk_webview_qt PRIVATE PELK_QTWEBENGINE_VERSION="${Qt6WebEngineWidgets_VERSION}")
target_link_libraries(pelk_webview_qt PRIVATE Qt6::WebEngineWidgets Qt6::WebChannel Qt6::Widgets pelk_warnings)
set_target_properties(pelk_webview_qt PROPERTIES UNITY_BUILD OFF)
# Beside the player, where the loader looks first.
set_target_properties(pelk_webview_qt PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
