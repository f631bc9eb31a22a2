// The palette's own pictures: image 301, the face of the options-menu
// button (16 x 16, two colours), and image 302, the palette icon (48 x 48,
// a 156-colour form and an 8-colour form for displays of low depth).
#pragma once

enum { kCkImageMenuFace = 301, kCkImageIcon = 302 };

// Registers both with the window layer's image registry.
void CkRegistImages();
