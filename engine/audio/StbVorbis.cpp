// The one translation unit that compiles stb_vorbis's implementation (the header holds it unless
// STB_VORBIS_HEADER_ONLY is defined).
#include <stb/stb_vorbis.h>
