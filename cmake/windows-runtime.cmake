# What the Windows program needs beside it at run time, in the layout Qt's own
# deployment uses: the Qt and compiler runtime DLLs next to the programs,
# plugins in their folders (platforms/, imageformats/, styles/), Qt's own
# translation in translations/. Copied into
# the build's program folder, so the programs and tests run from there under
# Wine, and installed with the program for the release package.
set(runtime_folder ${PROJECT_BINARY_DIR}/bin)

set(qt_dlls)
foreach(module Core Gui Widgets)
    list(APPEND qt_dlls $<TARGET_FILE:Qt6::${module}>)
endforeach()

# The compiler's own runtime, which the Qt DLLs and the programs share.
set(compiler_dlls)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "The compiler's ${name} was not found")
    endif()
    list(APPEND compiler_dlls ${found})
endforeach()

set(plugins
    Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin Qt6::QWindowsVistaStylePlugin
    Qt6::QGifPlugin Qt6::QICOPlugin Qt6::QJpegPlugin)
set(plugin_copies)
foreach(plugin ${plugins})
    get_target_property(plugin_type ${plugin} QT_PLUGIN_TYPE)
    list(APPEND plugin_copies
        COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_folder}/${plugin_type}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${runtime_folder}/${plugin_type}/)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${plugin_type})
endforeach()

# Qt's Chinese texts for its standard buttons and dialogs. Translations are
# data, the same on every system: Debian's qt6-translations-l10n of the same
# Qt version gives them (the Windows Qt is built from Debian's source).
find_file(QUORVEL_QT_TRANSLATION qtbase_zh_CN.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUORVEL_QT_TRANSLATION)
    message(FATAL_ERROR "qtbase_zh_CN.qm was not found: install qt6-translations-l10n")
endif()
install(FILES ${QUORVEL_QT_TRANSLATION} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)

add_custom_target(quorvel_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_dlls} $<TARGET_FILE:Qt6::Test> ${compiler_dlls} ${runtime_folder}/
    ${plugin_copies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_folder}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUORVEL_QT_TRANSLATION} ${runtime_folder}/translations/
    COMMENT "Placing the Qt and compiler runtime beside the programs"
    VERBATIM)
install(FILES ${qt_dlls} ${compiler_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR})
