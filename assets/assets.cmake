# The artwork's SVG sources and the lettering font, as Qt resources of plindle_windows.
