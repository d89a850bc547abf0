/*
 * Converts between PngImage and PNG files through libpng's simplified API, which reports failure
 * by return value and leaves the reason in its own struct, from where it goes into error.
 */
#include "engine/sdl/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace engine {

bool PngFile::Write(const std::filesystem::path& file, const PngImage& image, std::string& error) {
    // The sizes are widened before multiplying, so a large image cannot overflow int. A 2 × 3 RGB
    // image must hold exactly 18 bytes, since libpng reads that many without knowing the vector's
    // size.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                                   static_cast<size_t>(image.channels)) {
        error = "bad image";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A row stride of 0 means rows packed without padding, from the top down.
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = "cannot write " + file.string() + ": " + png.message;
        return false;
    }
    return true;
}

bool PngFile::Read(const std::filesystem::path& file, PngImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        error = "cannot read " + file.string() + ": " + png.message;
        return false;
    }
    // Set between the two read calls, this makes libpng convert whatever the file holds; a 2 × 3
    // image then takes 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.channels = 4;
    image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = "cannot decode " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace engine
