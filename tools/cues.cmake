# The cue synthesiser: writes the seventeen cue files into sounds/ of the build.
