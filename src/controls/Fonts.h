#pragma once

// The type and the icons travel inside the program, so it looks the same
// wherever it runs: Inter for text, the Material icon font for glyphs. Where
// the system has these faces installed, its copies serve.

namespace controls {

// Registers the embedded fonts the system lacks and makes Inter the application's font.
// Returns false when a font could not be loaded (the log says which).
bool loadFonts();

} // namespace controls
