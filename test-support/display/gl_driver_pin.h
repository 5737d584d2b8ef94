// Keeps the OpenGL driver's libraries mapped until the process ends. SDL unloads
// them at SDL_Quit, and the leak checker can then no longer tell that the
// allocations they keep are theirs, so their suppressions would not apply.
#pragma once

// Marks every loaded Mesa driver library as never to be unloaded; call with a context made.
void pinGlDriverLibraries();
