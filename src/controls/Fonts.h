#pragma once

// The type and the icons travel inside the program, so it looks the same
// wherever it runs: Inter for text, the Material icon font for glyphs.

namespace controls {

// Registers the embedded fonts and makes Inter the application's font.
// Returns false when a font could not be loaded (the log says which).
bool loadFonts();

} // namespace controls
