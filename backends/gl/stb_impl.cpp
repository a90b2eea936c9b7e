// The one place the stb libraries are compiled.
#define STB_IMAGE_IMPLEMENTATION
// The game ships PNGs, and a house ad's creative may be a JPEG file: the other decoders would
// only weigh on the download.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
