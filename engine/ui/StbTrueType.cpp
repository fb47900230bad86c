// The one place that compiles stb_truetype's implementation; Font uses its declarations.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
