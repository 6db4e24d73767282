#pragma once
// The PNG and JPEG decoder (stb_image) behind the few calls the downloader makes, with the checks
// that keep a crafted file from overrunning its arrays (JPEG Huffman tables) or its memory (PNG
// pixel data that inflates past the picture). It lives in a
// translation unit of its own so that the build can treat the third-party code apart: on a
// corrupt PNG it copies zero bytes from a null pointer, which is harmless but is undefined
// behaviour that the sanitizer builds would otherwise stop at (the fuzz target found it).
// stb's own failure reason is a global; the reason is returned with each call instead.
namespace promotion::stb {

// Width, height and channels from the header alone; false, with why, when it is not a PNG or JPEG.
// JPEGs whose Huffman tables would overrun the decoder's arrays are refused here and below. Any
// thread.
bool Info(const unsigned char* data, int length, int& width, int& height, int& channels,
          const char*& failure);
// RGBA pixels, rows top-down, or nullptr with why; free with Free. Any thread.
unsigned char* LoadRgba(const unsigned char* data, int length, int& width, int& height, const char*& failure);
void Free(unsigned char* pixels);

}  // namespace promotion::stb
