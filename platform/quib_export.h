// Symbols the libraries export. Everything else is hidden: the libraries are
// built with default visibility hidden and a version script, so only what is
// marked here is visible to the host (and the two libraries never bind to
// each other's copies of the shared platform code).
#ifndef QUIB_PLATFORM_QUIB_EXPORT_H
#define QUIB_PLATFORM_QUIB_EXPORT_H

#define QUIB_EXPORT extern "C" __attribute__((visibility("default")))

#endif  // QUIB_PLATFORM_QUIB_EXPORT_H
