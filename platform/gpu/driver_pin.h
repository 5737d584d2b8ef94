// Keeps the OpenGL driver's libraries mapped until the process ends. EGL and SDL
// unload them when their last display or context goes, and the leak checker can
// then no longer tell that the allocations they keep for the life of the process
// are theirs: a sanitised program would report the driver's own blocks as lost.
#pragma once

namespace tavlo_gpu {

// Marks every loaded Mesa driver library as never to be unloaded; call with a context made.
void pinDriverLibraries();

}  // namespace tavlo_gpu
