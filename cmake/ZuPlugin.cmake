# zu_add_plugin: one VST3 plug-in of the maker, with the settings every
# deliverable shares; given the product's AAX identity (AAX_IDENTITY, a file
# beside the entry file) the bundle also carries the AAX entry points. The plug-in target itself gets only the entry file and
# the product's services (an object library: the functions by which it names
# itself to the wrappers); the product's code lives in its own static library
# (LIB).
#
#   zu_add_plugin(<Target>
#       PLUGIN_NAME "Tovian Pivlo" VERSION 1.0.3.0 PLUGIN_CODE VP00
#       LIB <product_lib> SERVICES <object_lib> ENTRY <entry.cpp>
#       [AAX_IDENTITY <identity.cpp>] [RESOURCES <lib>])

function(zu_add_plugin target)
    cmake_parse_arguments(ARG "" "PLUGIN_NAME;VERSION;PLUGIN_CODE;LIB;SERVICES;ENTRY;AAX_IDENTITY;RESOURCES;DESCRIPTION" "" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${target}"
        PLUGIN_NAME "${ARG_PLUGIN_NAME}"
        DESCRIPTION "${ARG_DESCRIPTION}"
        VERSION "${ARG_VERSION}"
        COMPANY_NAME "Tovian Audio"
        PLUGIN_MANUFACTURER_CODE TVAU
        PLUGIN_CODE ${ARG_PLUGIN_CODE}
        FORMATS VST3
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        VST3_CATEGORIES Fx
        COPY_PLUGIN_AFTER_BUILD FALSE)

    target_sources(${target} PRIVATE "${ARG_ENTRY}")
    target_link_libraries(${target}
        PRIVATE ${ARG_LIB} ${ARG_SERVICES} ${ARG_RESOURCES} zu::core zu::warnings
        PUBLIC zu::juce)
    # The wrapper sources read the JucePlugin_* settings; our code does not.
    target_compile_definitions(${target} PUBLIC JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=0)

    # Every deliverable builds the FFT plan pools when it is loaded. Nothing in
    # a product refers to them, so their object is linked whole (from a static
    # library it would be dropped, with its initialisers).
    target_link_libraries(${target}_VST3 PRIVATE zu::fft_pools)

    # The ACF entry points and the product's AAX identity go into the bundle
    # itself: nothing in it refers to them. A bundle without an identity (a
    # test's) has no AAX side.
    if(ARG_AAX_IDENTITY)
        target_sources(${target}_VST3 PRIVATE "${ARG_AAX_IDENTITY}")
        target_link_libraries(${target}_VST3 PRIVATE zu::aax_exports)
    endif()

    target_link_options(${target}_VST3 PRIVATE
        "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/ZuPluginExports.map")

    # Under a sanitizer the runtime comes with the program that loads the
    # bundle (a test): let the bundle link with its symbols unresolved, which
    # JUCE's --no-undefined forbids.
    if(ZU_SANITIZE)
        target_link_options(${target}_VST3 PRIVATE "-Wl,-z,undefs")
    endif()
    set_target_properties(${target}_VST3 PROPERTIES
        LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/ZuPluginExports.map")
endfunction()
