// Keeping the sound library's own diagnostics off standard error.
#pragma once

namespace tavlo_devices {

// Gives ALSA an error handler that drops its messages, before SDL's audio
// looks for a device: on a machine without a sound card ALSA writes a dozen
// lines of its configuration's failures to standard error, while the program
// itself says in one line that there is no sound. Does nothing where ALSA is
// not installed or on other systems.
void quietSoundLibrary();

}  // namespace tavlo_devices
