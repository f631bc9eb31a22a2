// CDrmIF: the session's dictionary-reference interface. STAND-IN until the
// dictionary reference lands: the session never makes one yet.
#ifndef QUIB_REFERENCE_DRM_IF_H
#define QUIB_REFERENCE_DRM_IF_H

class CDrmIF {};

#endif  // QUIB_REFERENCE_DRM_IF_H
