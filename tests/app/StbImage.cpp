// The app tests' one copy of the PNG reader that Screenshot.h uses.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
