#!/usr/bin/env bash
# The whole test suite from a clean checkout: installs what is missing, builds
# (warnings are errors) and runs every ctest suite in Debug and in Release, the
# GUI suites under Xvfb, the sanitizer suites and the fuzzers. Each test may
# run 120 s unless its suite names more (stress, end to end); the whole run
# stays well inside CI's 90 minutes on a two-core machine, from a fresh clone
# with an empty compiler cache too (README, "Build time").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

# When libGL cannot load its driver in a GUI step, the failing test's output
# shows libGL's own error for every search path, not only the last one's.
gui_env=(env LIBGL_DEBUG=verbose)
jobs=$(nproc)

# Each step says how long it took, for CI's log.
step_start=$SECONDS
step() {
    echo "== $1 (after $((SECONDS - step_start)) s)"
}

step "Debug: build, tests, GUI suites"
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
# The GUI suites, screenshots included (saved under build/ci/screenshots).
# No test is run again: one that fails, fails the run.
"${gui_env[@]}" xvfb-run -a ctest --preset ci-gui -j "$jobs"

# The plug-in validator loads each bundle in a fresh process as a host's scan
# does, at strictness 10, without and with its editor tests. It lives beside
# the project in the team's shared tools.
step "Plug-in validator: both Debug bundles"
# A clone made elsewhere finds the tools beside the repository it came from.
validator=${ZU_PLUGINVAL:-../shared/tools/pluginval/validate.sh}
origin=$(git config --get remote.origin.url 2>/dev/null || true)
if [ ! -f "$validator" ] && [ -d "$origin" ]; then
    validator="$origin/../shared/tools/pluginval/validate.sh"
fi
if [ -f "$validator" ]; then
    "${gui_env[@]}" xvfb-run -a "$validator" \
        build/ci/plugins/vorn_pivlo/Pivlo64_artefacts/Debug/VST3/Pivlo64.vst3 \
        build/ci/plugins/brixel/Brixel64_artefacts/Debug/VST3/Brixel64.vst3
else
    echo "SKIPPED: the plug-in validator ($validator) is not installed"
fi

step "Release: build, tests, GUI suites, each benchmark once"
cmake --preset ci-release
cmake --build --preset ci-release -j "$jobs"
ctest --preset ci-release -j "$jobs"
"${gui_env[@]}" xvfb-run -a ctest --preset ci-release-gui -j "$jobs"

# ThreadSanitizer, one build: first the suites without JUCE, then JUCE with it
# for the rest.
step "ThreadSanitizer: the hub's audio exchange, the AAX library, the FFT plan pools"
aax_tests='^(AAX_|CACF|ZuAax(Interfaces|StandInHost))'
# The wrapper in process and each bundle driven through its ACF entry points.
aax_wrapper_tests='^(ZuAax(StemsTest|DescriptionTest|RegistrationTest)|ZuJuceAvidPlugIdGeneratorTest|JuceAAX_|TovianAudiosuiteProcessorTest|Bundles/ZuAaxBundle)'
fft_tests='^(FftPlanPool|FixedRealFft)'
spectral_tests='^(FFTWindow|SpectralShape|ResponseShapes|SpectrumAnalyser|SpectralBlockProcessor|SpectrumMeter|SpectrumMeterThread|ComplexSpectrumObserver|BlockStatisticObserver|LevelStatistics|CorrelationMeter)Test\.'
cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target zu_hub_tests zu_aax_tests zu_dsp_tests
ctest --preset tsan -j "$jobs" -R "^VornHub|$aax_tests|$fft_tests"

# The OpenGL toolkit's frames against resizes and writers on other threads,
# through the recording GL table (no display); the processor base's threading
# (the audio thread beside the message thread's parameter sets); the spectral
# maths (a display reading the spectrum meter while it publishes); the AAX
# wrapper in process and each bundle driven through its ACF entry points; the
# immersive display's spectrum observer read while it publishes; Pivlo64's
# editor (frames on their own thread beside ticks, links and renames) and its
# meters (frames beside the audio thread and the message thread);
# Brixel64's editor (its screens, selector and votes beside the hub's link);
# the gallery and both preset browsers (frames draw copies the message thread
# takes).
step "ThreadSanitizer: GL frames, editor, processor base threading, spectral maths, AAX wrapper, both editors, preset browsers"
cmake --build --preset tsan -j "$jobs" --target zu_gui_ogl_tests zu_gui_widget_ogl_tests zu_gui_widget_input_tests \
    zu_editor_tests zu_editor_menu_tests zu_processor_threading_tests zu_spectral_tests zu_aax_wrapper_tests zu_aax_bundle_tests \
    zu_observer_tests vorn_pivlo_editor_tests vorn_pivlo_meter_tests brixel_editor_tests \
    zu_editor_gallery_tests zu_editor_preset_browser_tests zu_editor_preset_file_browser_tests
ctest --preset tsan-gui -j "$jobs"
# The gallery shows its pages on a real context: its own X server. Mesa's
# software driver is uninstrumented and hands work between threads of its own
# (rasteriser and shader-cache queues) through futexes ThreadSanitizer cannot
# see, which it then reports as races in the driver, more often the fewer the
# cores. Without those threads (no rasteriser threads, no disk cache) the driver
# draws on the calling thread, so every thread left is ours or JUCE's, checked
# whole, with no suppression.
"${gui_env[@]}" MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 \
    xvfb-run -a ctest --test-dir build/tsan -j "$jobs" --output-on-failure --no-tests=error -R '^ZuGalleryTest\.'
ctest --preset tsan -j "$jobs" -R "^threading\.ZuJuceProcessorBase.*Thread|$aax_wrapper_tests"
ctest --preset tsan -j "$jobs" -R "$spectral_tests"
ctest --preset tsan -j "$jobs" -R '^ZuJuceObserverComplexSpectrumTest\.'

# AddressSanitizer and UndefinedBehaviorSanitizer, one build (the fuzz preset)
# for the suites and the fuzzers: folder listings with a file name JUCE's own
# listing overflows its buffer on, the preset item menu's actions on arbitrary
# names, preset files saved and refused under hostile names, the AAX library
# against hostile host data, each bundle against a careless host (null
# out-pointers, damaged chunks, values that are no numbers),
# the grid's ownership and typed numbers (UBSan), the colour palette
# against every automation value, the menu's pages and rows (an editor
# destroyed with a sub-page open), Pivlo64's editor (opened and closed while
# audio feeds its meters), the spectral maths' rings and frames, the
# committed corpora.
step "AddressSanitizer: folder listings, presets, platform, AAX, menu, Pivlo64's editor, spectral maths, fuzz corpora"
fuzz_targets=(zu_fuzz_state_blob zu_fuzz_preset_file zu_fuzz_aax_chunk zu_fuzz_aax_instance zu_fuzz_version_answer)
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs" --target zu_preset_tests zu_platform_tests zu_aax_tests \
    zu_aax_wrapper_tests zu_aax_bundle_tests \
    zu_gui_widget_tests zu_editor_menu_tests zu_editor_web_tests vorn_pivlo_editor_tests zu_spectral_tests \
    zu_fuzz_replay_tests zu_fuzz_aax_replay_tests "${fuzz_targets[@]}"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure --no-tests=error --timeout 120 \
    -R "^(ZuFolderListingTest|ZuFolderEntriesTest|ZuPresetFoldersTest|ZuPresetEntryActionsTest|ZuJucePresetNames|ZuJuceProcessorBasePresetsTest\.|PresetTest\.)|$aax_tests|$aax_wrapper_tests|^ZuFuzz|^(ZuJuceGridComponentTest|ZuJuceTextEditTest|ZuJuceColourPaletteTest|ZuJuceColourGridFilterTest|ZuJuceMenuTest|ZuMenuWebLinksTest|VornEditorTest|VornEditorWithoutHubTest)\.|$spectral_tests"

# Fuzzing: each target for about a minute, starting from its committed corpus
# in a scratch copy. A crash fails the script (zu_fuzz_aax_instance: also a
# refused or compared chunk that changed a live instance of either bundle).
step "Fuzzing"
for target in "${fuzz_targets[@]}"; do
    input="${target#zu_fuzz_}"
    work=$(mktemp -d)
    cp tests/fuzz/corpus/"$input"/* "$work"/
    dict=()
    if [ -f "tests/fuzz/$input.dict" ]; then dict=(-dict="tests/fuzz/$input.dict"); fi
    echo "Fuzzing $target for 60 s"
    "build/fuzz/tests/fuzz/$target" "${dict[@]}" -max_total_time=60 -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="build/fuzz/$target-" -print_final_stats=1 "$work"
    rm -rf "$work"
done

step "All tests passed"
