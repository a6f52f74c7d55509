#pragma once

class ZuJuceButton;

/**
    The paint routine of a palette preview control, a choice of how colour
    parameters are shown: mode 0 a grey box with the text "off"; 1 to 4 the
    hue row (paletteHueAt) in strips of 1 pixel across, 1 down, 5 across and
    2 down; 5 and 6 a grey ramp from white to black in strips of 1 and 3
    pixels across; any other mode the debug frame. The control's choice
    (value × 1000) equal to the mode outlines the box in white, a hover in
    half-bright white.

    Threads: the render thread, inside the control's paintGL.
*/
void paintPalettePreviewGL (ZuJuceButton& control, int mode);
