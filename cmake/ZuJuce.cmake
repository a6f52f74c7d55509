# zu_juce: JUCE's modules compiled once, with the one configuration that every
# framework library, plug-in, tool and test shares. Nothing else links the
# juce::juce_* module targets; juce_add_plugin adds only its wrapper sources.

set(ZU_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_ALLOW_STATIC_NULL_VARIABLES=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

add_library(zu_juce STATIC)
add_library(zu::juce ALIAS zu_juce)

target_link_libraries(zu_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_cryptography
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_opengl
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_audio_processors
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(zu_juce PUBLIC ${ZU_JUCE_DEFINITIONS})

# Re-export what the module targets gave zu_juce privately: their include
# folders (as system headers, so our warning set does not reach into JUCE) and
# their definitions (JUCE_MODULE_AVAILABLE_* and friends).
target_include_directories(zu_juce SYSTEM INTERFACE $<TARGET_PROPERTY:zu_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(zu_juce INTERFACE $<TARGET_PROPERTY:zu_juce,COMPILE_DEFINITIONS>)
target_compile_features(zu_juce PUBLIC cxx_std_17)

set_target_properties(zu_juce PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
